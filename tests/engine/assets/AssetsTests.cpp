/*
 * Checks how Assets turns names into text or parsed JSON, and what it reports when that fails.
 * Most tests use an in-memory file system filled by the fixture, with a memory sink attached to
 * read the logged errors. They cover caching, malformed content, missing files, names that leave
 * the root, and folder listings. Two further tests leave the fixture: one reads real files from a
 * temporary directory, the other checks how the default root follows an environment variable.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <memory>

#include "engine/assets/Assets.h"
#include "engine/log/Log.h"
#include "engine/log/MemorySink.h"
#include "engine/platform/MemoryFileSystem.h"

namespace engine {
namespace {

// Members are built in declaration order: files must exist before assets, which is given it, and
// sink before the scope that attaches it to the log.
class AssetsTest : public ::testing::Test {
protected:
    // broken.json has its fault on the third line, which the error test looks for; notes.txt is
    // there to be left out when JSON is loaded by folder.
    void SetUp() override {
        files.SetFile("/assets/Themes/blue.json", R"({"name": "blue", "colors": [1, 2]})");
        files.SetFile("/assets/Themes/red.json", R"({"name": "red"})");
        files.SetFile("/assets/Themes/notes.txt", "not a theme");
        files.SetFile("/assets/Themes/broken.json", "{\n  \"name\": \"broken\",\n  oops\n}");
    }

    MemoryFileSystem files;
    Assets assets{"/assets", files};
    std::shared_ptr<MemorySink> sink = std::make_shared<MemorySink>();
    ScopedLogSink attached{sink};
};

TEST_F(AssetsTest, LoadsJsonByPathWithOrWithoutExtension) {
    Result<nlohmann::json> blue = assets.LoadJson("Themes/blue");
    ASSERT_TRUE(blue) << blue.Error();
    EXPECT_EQ(blue.Value().at("name"), "blue");
    EXPECT_EQ(blue.Value().at("colors").size(), 2u);

    // Naming the extension leads to the same document, so ".json" is added only when it is absent.
    Result<nlohmann::json> again = assets.LoadJson("Themes/blue.json");
    ASSERT_TRUE(again);
    EXPECT_EQ(again.Value(), blue.Value());
}

TEST_F(AssetsTest, CacheServesRepeatLoadsUntilCleared) {
    ASSERT_TRUE(assets.LoadJson("Themes/red"));
    // Changes the file beneath a cached entry: the next load must still give the old value, which
    // shows that it came from the cache.
    files.SetFile("/assets/Themes/red.json", R"({"name": "changed"})");

    EXPECT_EQ(assets.LoadJson("Themes/red").Value().at("name"), "red");
    EXPECT_EQ(assets.CachedCount(), 1u);

    assets.ClearCache();
    EXPECT_EQ(assets.LoadJson("Themes/red").Value().at("name"), "changed");

    // Changing the root must drop cached entries, or a name would go on returning the document
    // found under the old root.
    assets.SetRoot("/elsewhere");
    EXPECT_EQ(assets.CachedCount(), 0u);
    EXPECT_FALSE(assets.LoadJson("Themes/red"));
}

TEST_F(AssetsTest, BrokenJsonNamesTheFileAndWhereItBroke) {
    Result<nlohmann::json> broken = assets.LoadJson("Themes/broken");

    ASSERT_FALSE(broken);
    EXPECT_NE(broken.Error().find("Themes/broken.json"), std::string::npos) << broken.Error();
    EXPECT_NE(broken.Error().find("line 3"), std::string::npos) << broken.Error();
    // The JSON library starts its exception texts with this tag; the message must be rewritten for
    // readers, keeping the line number but not the tag.
    EXPECT_EQ(broken.Error().find("[json.exception"), std::string::npos) << broken.Error();
    EXPECT_TRUE(sink->Contains(LogSeverity::Error, "Themes/broken.json"));
    // A failed load leaves no cache entry.
    EXPECT_EQ(assets.CachedCount(), 0u);
}

TEST_F(AssetsTest, BadContentOfEveryKindFailsWithTheFileName) {
    struct Case {
        const char* label;
        // A std::string, not a C string, because the binary case starts with a zero byte and needs
        // its explicit length of 4.
        std::string content;
    } cases[] = {{"empty", ""},
                 {"truncated", R"({"name": "bl)"},
                 {"trailing garbage", R"({"a": 1} x)"},
                 {"binary", std::string("\x00\xff\xfe{", 4)},
                 {"bad utf-8", "{\"name\": \"\xc3\x28\"}"}};
    for (const Case& c : cases) {
        files.SetFile("/assets/Bad/thing.json", c.content);
        // The cases share one file name, so the cache is cleared to make each load read the new
        // content.
        assets.ClearCache();
        Result<nlohmann::json> loaded = assets.LoadJson("Bad/thing");
        ASSERT_FALSE(loaded) << c.label;
        EXPECT_NE(loaded.Error().find("Bad/thing.json"), std::string::npos)
            << c.label << ": " << loaded.Error();
    }
}

TEST_F(AssetsTest, MissingAndUnreadableAssetsFailWithTheFileName) {
    Result<nlohmann::json> missing = assets.LoadJson("Themes/green");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.Error().find("Themes/green.json"), std::string::npos) << missing.Error();
    EXPECT_TRUE(sink->Contains(LogSeverity::Error, "Themes/green.json"));

    // The file exists but its reads fail. This test has not loaded it before, so the cache cannot
    // answer instead.
    files.FailReadsOf("/assets/Themes/red.json");
    Result<nlohmann::json> unreadable = assets.LoadJson("Themes/red");
    ASSERT_FALSE(unreadable);
    EXPECT_NE(unreadable.Error().find("Themes/red.json"), std::string::npos);

    Result<std::string> text = assets.LoadText("Themes/absent.txt");
    ASSERT_FALSE(text);
    EXPECT_NE(text.Error().find("Themes/absent.txt"), std::string::npos);
}

TEST_F(AssetsTest, NamesReachingOutsideTheRootAreRefused) {
    // These files exist so that a refusal cannot be mistaken for a missing file: "../secret" would
    // otherwise lead to real content.
    files.SetFile("/secret.json", "{}");
    files.SetFile("/assets/Themes/blue.json/x.json", "{}");
    for (const char* name : {"../secret", "/secret", "Themes/../../secret", "./Themes/blue",
                             "Themes//blue", "Themes\\blue", "", "Themes/\nblue"}) {
        Result<nlohmann::json> loaded = assets.LoadJson(name);
        ASSERT_FALSE(loaded) << name;
        // Checks the wording as well as the failure, since a plain "not found" would mean the name
        // had reached the file system.
        EXPECT_NE(loaded.Error().find("refused asset name"), std::string::npos)
            << name << ": " << loaded.Error();
    }
    EXPECT_FALSE(assets.ListFolder(".."));
    EXPECT_FALSE(assets.LoadText("../secret.json"));
}

TEST_F(AssetsTest, FolderListingIsSortedAndLoadsEveryJsonAssetOnItsOwn) {
    Result<std::vector<std::string>> names = assets.ListFolder("Themes");
    ASSERT_TRUE(names);
    EXPECT_EQ(names.Value(),
              (std::vector<std::string>{"blue.json", "broken.json", "notes.txt", "red.json"}));

    Result<std::vector<JsonAsset>> themes = assets.LoadJsonFolder("Themes");
    ASSERT_TRUE(themes);
    // Three entries from four files, as notes.txt is skipped. Names come back without extension,
    // in the form LoadJson accepts.
    ASSERT_EQ(themes.Value().size(), 3u);
    EXPECT_EQ(themes.Value()[0].name, "Themes/blue");
    EXPECT_TRUE(themes.Value()[0].json);
    EXPECT_EQ(themes.Value()[1].name, "Themes/broken");
    // The broken file fails only in its own entry; the folder load succeeds and red.json after it
    // is still loaded.
    EXPECT_FALSE(themes.Value()[1].json);
    EXPECT_EQ(themes.Value()[2].json.Value().at("name"), "red");

    Result<std::vector<std::string>> missing = assets.ListFolder("Balls");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.Error().find("Balls"), std::string::npos);
    EXPECT_FALSE(assets.LoadJsonFolder("Balls"));
}

TEST_F(AssetsTest, TextIsReadByItsExactName) {
    Result<std::string> text = assets.LoadText("Themes/notes.txt");
    ASSERT_TRUE(text);
    EXPECT_EQ(text.Value(), "not a theme");
}

TEST(AssetsLocalTest, ReadsRealFilesUnderTheRoot) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // directory.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("hexfall-assets-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Achievements");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(root / "Achievements" / "first.json") << R"({"reward": "first_win"})";

    Assets assets(root);
    Result<nlohmann::json> loaded = assets.LoadJson("Achievements/first");
    Result<std::vector<JsonAsset>> all = assets.LoadJsonFolder("Achievements");
    // Removed before the assertions, since a fatal one returns early and would leave the directory
    // behind.
    std::filesystem::remove_all(root);

    ASSERT_TRUE(loaded) << loaded.Error();
    EXPECT_EQ(loaded.Value().at("reward"), "first_win");
    ASSERT_TRUE(all);
    EXPECT_EQ(all.Value().size(), 1u);
}

TEST(AssetsLocalTest, DefaultRootIsConfigurableAndFallsBackToTheSourceTree) {
    ::setenv("HEXFALL_ASSETS_DIR", "/opt/hexfall/assets", 1);
    // The variable is process-wide, so the test unsets it after this check, which also sets up the
    // fallback case.
    EXPECT_EQ(Assets::DefaultRoot(), "/opt/hexfall/assets");
    ::unsetenv("HEXFALL_ASSETS_DIR");
    EXPECT_EQ(Assets::DefaultRoot(), std::filesystem::path(HEXFALL_SOURCE_DIR) / "assets");
}

}  // namespace
}  // namespace engine
