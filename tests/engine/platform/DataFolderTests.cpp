/*
 * Checks how the data folder's path is chosen, which file names it accepts, and when it appears on
 * disk. Most tests use an in-memory file system and so leave the disk alone; those on permissions
 * and the desktop platform write to a temporary folder. The path under test is the same
 * throughout: Resolve checks the name, creates the folder if needed, and returns a full path that
 * the caller then writes through the file system.
 */
#include <gtest/gtest.h>

#include <memory>

#include "TempFolder.h"
#include "engine/log/Log.h"
#include "engine/log/MemorySink.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/FakePlatform.h"
#include "engine/platform/LocalFileSystem.h"
#include "engine/platform/MemoryFileSystem.h"

namespace engine {
namespace {

TEST(DataFolderTest, DefaultRootFollowsXdgThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;  // nullptr: no folder
    } cases[] = {
        {"/x/data", "/home/p", "/x/data/hexfall"},
        {nullptr, "/home/p", "/home/p/.local/share/hexfall"},
        {"", "/home/p", "/home/p/.local/share/hexfall"},
        {"relative/data", "/home/p", "/home/p/.local/share/hexfall"},
        {nullptr, nullptr, nullptr},
        {"", "relative", nullptr},
    };
    for (const Case& c : cases) {
        Result<std::filesystem::path> root = DataFolder::DefaultRoot(c.xdg, c.home);
        // The null checks are needed because building a std::string from a null pointer is
        // undefined.
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(null)") + " / " + (c.home ? c.home : "(null)"));
        if (c.expected) {
            ASSERT_TRUE(root) << root.Error();
            EXPECT_EQ(root.Value(), c.expected);
        } else {
            EXPECT_FALSE(root);
            EXPECT_FALSE(root.Error().empty());
        }
    }
}

struct NameCase {
    const char* label;
    // A std::string and not a char pointer, so that a name can contain a zero byte.
    std::string name;
    bool accepted;
};

class DataFolderNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(DataFolderNameTest, OnlyPlainFileNamesResolve) {
    MemoryFileSystem files;
    DataFolder folder(files, "/home/p/.local/share/hexfall");
    auto sink = std::make_shared<MemorySink>();
    // Attached before Resolve, since the refusal is logged during that call.
    ScopedLogSink attached(sink);

    Result<std::filesystem::path> path = folder.Resolve(GetParam().name);

    // CheckName gives the verdict without touching any folder, and it must agree with what Resolve
    // does for the same name.
    EXPECT_EQ(DataFolder::CheckName(GetParam().name).IsOk(), GetParam().accepted);
    if (GetParam().accepted) {
        ASSERT_TRUE(path) << path.Error();
        EXPECT_EQ(path.Value().parent_path(), folder.Root());
        EXPECT_EQ(path.Value().filename(), GetParam().name);
    } else {
        ASSERT_FALSE(path);
        EXPECT_NE(path.Error().find("refused data file name"), std::string::npos);
        EXPECT_TRUE(sink->Contains(LogSeverity::Error, "refused data file name"));
        EXPECT_FALSE(files.Exists(folder.Root())) << "a refused name must not create the folder";
    }
}

// The zero byte name passes its length of 9 explicitly; without it the string would end at "data",
// which is a valid name. Labels become part of the test names, so they must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Names, DataFolderNameTest,
    ::testing::Values(
        NameCase{"SaveFile", "data.bin", true}, NameCase{"Log", "log.txt", true},
        NameCase{"DotsInside", "a..b", true}, NameCase{"LeadingDot", ".hidden", true},
        NameCase{"Empty", "", false}, NameCase{"Dot", ".", false}, NameCase{"DotDot", "..", false},
        NameCase{"Parent", "../escape", false}, NameCase{"Absolute", "/etc/passwd", false},
        NameCase{"Subfolder", "sub/data.bin", false}, NameCase{"TrailingSlash", "data/", false},
        NameCase{"Backslash", "..\\escape", false}, NameCase{"Newline", "log\n.txt", false},
        NameCase{"Nul", std::string("data\0.bin", 9), false},
        NameCase{"TooLong", std::string(256, 'a'), false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(DataFolderTest, FolderIsCreatedOnFirstResolveOnly) {
    MemoryFileSystem files;
    DataFolder folder(files, "/home/p/.local/share/hexfall");
    EXPECT_FALSE(files.Exists(folder.Root()));

    Result<std::filesystem::path> path = folder.Resolve("data.bin");

    ASSERT_TRUE(path);
    EXPECT_TRUE(files.Exists(folder.Root()));
    ASSERT_TRUE(files.WriteAtomic(path.Value(), "profile"));
    // The listing shows the written file alone, so the atomic write leaves no temporary file
    // behind.
    EXPECT_EQ(files.ListFolder(folder.Root()).Value(), std::vector<std::string>{"data.bin"});
}

TEST(DataFolderTest, FolderThatCannotBeMadeFailsResolveWithTheReason) {
    MemoryFileSystem files;
    // A file sits where a parent folder is needed, so creating the data folder must fail. The
    // error has to name the path, because that tells the user what is in the way.
    files.SetFile("/home/p/.local/share", "a file where the folder should be");
    DataFolder folder(files, "/home/p/.local/share/hexfall");
    auto sink = std::make_shared<MemorySink>();
    ScopedLogSink attached(sink);

    Result<std::filesystem::path> path = folder.Resolve("data.bin");

    ASSERT_FALSE(path);
    EXPECT_NE(path.Error().find("/home/p/.local/share"), std::string::npos) << path.Error();
    EXPECT_TRUE(sink->Contains(LogSeverity::Error, "data folder unavailable"));
}

TEST(DataFolderTest, RealFolderIsCreatedPrivate) {
    test::TempFolder temp;
    LocalFileSystem files;
    // The test doesn't create "xdg" itself, so resolving has to make the parent folder too.
    DataFolder folder(files, temp.Path() / "xdg" / "hexfall");

    ASSERT_TRUE(folder.Resolve("data.bin"));

    auto perms = std::filesystem::status(folder.Root()).permissions();
    // The mask keeps the nine read, write and execute bits. They must equal 0700: full rights for
    // the owner, none for group and others.
    EXPECT_EQ(perms & std::filesystem::perms::all, std::filesystem::perms::owner_all);
}

TEST(FakePlatformTest, BundleReachesEveryFakeAndTheDataFolderIsInMemory) {
    FakePlatform fake;
    // The view holds pointers into fake and no copies, so fake must outlive it. That also lets a
    // test change a fake and have the code using the view see it.
    Platform platform = fake.View();
    EXPECT_EQ(platform.files, &fake.files);
    EXPECT_EQ(platform.dataFolder, &fake.dataFolder);
    EXPECT_EQ(platform.clock, &fake.clock);
    EXPECT_EQ(platform.network, &fake.network);
    EXPECT_EQ(platform.screen, &fake.screen);
    EXPECT_EQ(platform.urlOpener, &fake.urlOpener);
    EXPECT_EQ(platform.package, &fake.package);
    EXPECT_EQ(platform.application, &fake.application);
    EXPECT_EQ(platform.networkInterfaces, &fake.networkInterfaces);

    Result<std::filesystem::path> path = platform.dataFolder->Resolve("data.bin");
    ASSERT_TRUE(path);
    ASSERT_TRUE(platform.files->WriteAtomic(path.Value(), "x"));
    EXPECT_EQ(fake.files.FileContent("/data/data.bin"), "x");
}

TEST(DesktopPlatformTest, CommandLineFolderWinsAndRealFilesLandThere) {
    test::TempFolder temp;
    auto created = DesktopPlatform::Create(temp.Path() / "custom");
    ASSERT_TRUE(created) << created.Error();
    Platform platform = created.Value()->View();
    EXPECT_EQ(platform.dataFolder->Root(), temp.Path() / "custom");

    Result<std::filesystem::path> path = platform.dataFolder->Resolve("data.bin");
    ASSERT_TRUE(path);
    ASSERT_TRUE(platform.files->WriteAtomic(path.Value(), "profile"));
    // Reads through a separate LocalFileSystem, which shows that the bytes are really on disk and
    // not just held by the platform object.
    EXPECT_EQ(LocalFileSystem().ReadFile(temp.Path() / "custom" / "data.bin").Value(), "profile");
}

}  // namespace
}  // namespace engine
