// Tuning values and animation controllers checked before the game starts: every value the
// shipped files hold is inside its range, and each kind of bad value found in the wild is an
// error naming the file, the key and the range, with which the game refuses to start.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/scenekit/ContentCheck.h"
#include "app/run/GameApp.h"
#include "app/scenekit/TuningRanges.h"
#include "engine/assets/Assets.h"
#include "engine/log/Log.h"
#include "engine/log/MemorySink.h"
#include "tests/engine/platform/TempFolder.h"

using namespace hexfall;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Checks the game's data at three levels: the shipped files as they stand, single tuning values
// passed to CheckTuning, and a damaged copy on disk read by CheckContent and by a whole game
// start. The shipped folder is only read; tests that break files write to a copy in a temporary
// folder. Errors are matched by parts of their text, so rewording a message can fail these tests.
const fs::path SHIPPED = fs::path(HEXFALL_SOURCE_DIR) / "assets";

TEST(ContentCheck, ShippedDataIsValid) {
    engine::Assets assets(SHIPPED);
    // Comparing with an empty list, instead of asking for its size, makes a failure print the
    // problems found.
    EXPECT_EQ(CheckContent(assets), std::vector<std::string>());
    for (const std::string& file : TuningFiles()) {
        auto loaded = assets.LoadJson("Tuning/" + file);
        ASSERT_TRUE(loaded) << file;
        // Keys that no rule knows are looked up separately for each tuning file, beside the range
        // check above.
        EXPECT_EQ(UnknownTuningKeys(file, loaded.Value()), std::vector<std::string>()) << file;
    }
}

// Each row spoils one value of an otherwise valid shipped file, which is why exactly one error is
// expected.
struct BadTuning {
    const char* name;
    const char* file;
    const char* patch;     // merged into the shipped file
    const char* mentions;  // the key and the range the error must name
};

class BadTuningValue : public ::testing::TestWithParam<BadTuning> {};

TEST_P(BadTuningValue, IsAnErrorNamingFileKeyAndRange) {
    const BadTuning& bad = GetParam();
    engine::Assets assets(SHIPPED);
    json tuning = assets.LoadJson(std::string("Tuning/") + bad.file).Value();
    // A merge patch merges objects key by key but replaces lists whole: the "trajectory" patch
    // leaves that object's other keys alone, while "colorSteps": [] empties the list.
    tuning.merge_patch(json::parse(bad.patch));
    const std::vector<std::string> errors = CheckTuning(bad.file, tuning);
    // Guards the reads of errors[0] below, and shows that one bad value does not set off further
    // errors.
    ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
    EXPECT_NE(errors[0].find(std::string("Tuning/") + bad.file + ".json"), std::string::npos)
        << errors[0];
    EXPECT_NE(errors[0].find(bad.mentions), std::string::npos) << errors[0];
}

// The rows try both sides of a range, such as 1 and 100000 for rows limited to 4 to 40, and also
// wrong types, fractions, lists of the wrong length and nested keys. 1e12 is whole in value but
// too large for a 32-bit int.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadTuningValue,
    ::testing::Values(
        BadTuning{"NoRows", "field", R"({"rows": 0})", "\"rows\" must be a whole number from 4"},
        BadTuning{"OneRow", "field", R"({"rows": 1})", "\"rows\""},
        BadTuning{"HugeRows", "field", R"({"rows": 100000})", "from 4 to 40"},
        BadTuning{"NoColumns", "field", R"({"columns": 0})", "\"columns\""},
        BadTuning{"WholeNumberTooLargeForAnInt", "field", R"({"columns": 1e12})", "\"columns\""},
        BadTuning{"WrongType", "field", R"({"rows": "12"})", "\"rows\" must be a whole number"},
        BadTuning{"FractionForAWholeNumber", "field", R"({"maxGenerationRows": 2.5})",
                  "\"maxGenerationRows\""},
        BadTuning{"TooManyColours", "field",
                  R"({"colorSteps": [{"lineIndex": 1, "colorsCount": 9}]})",
                  "\"colorSteps[0].colorsCount\" must be a whole number from 1 to 4"},
        BadTuning{"NoColourSteps", "field", R"({"colorSteps": []})",
                  "\"colorSteps\" must be a list"},
        BadTuning{"NoStartingBalls", "balance", R"({"startBallsCount": 0})",
                  "\"startBallsCount\" must be a whole number from 1"},
        BadTuning{"ShortMultiplierList", "balance", R"({"valueMultiplier": [1.0]})",
                  "\"valueMultiplier\" must be a list of 4 entries"},
        BadTuning{"NoLaunchForce", "launcher", R"({"launchForce": 0})", "\"launchForce\""},
        BadTuning{"NestedValue", "launcher", R"({"trajectory": {"maxDisplayedRays": 0}})",
                  "\"trajectory.maxDisplayedRays\""},
        BadTuning{"NoColours", "palette", R"({"bubbleColors": []})", "\"bubbleColors\""},
        BadTuning{"ColourOutOfRange", "palette", R"({"background": [2, 0, 0]})", "\"background\""},
        BadTuning{"HugePool", "pools", R"({"Bubble": 10000000})", "from 1 to 2048"},
        BadTuning{"BoosterNeverFills", "booster", R"({"bubblesScoreCount": 0})",
                  "\"bubblesScoreCount\""}),
    [](const auto& info) { return std::string(info.param.name); });

/// A copy of the shipped assets that a test may break.
class BrokenAssets : public ::testing::Test {
protected:
    // Members are initialized before this body runs, so root is already set when the copy is made.
    BrokenAssets() { fs::copy(SHIPPED, root, fs::copy_options::recursive); }
    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary, closed at the end of the statement, so the text is in the
        // file before anything reads it.
        std::ofstream(root / name, std::ios::trunc) << text;
    }

    // Declared before root, which is built from its path; members are initialized in order of
    // declaration.
    engine::test::TempFolder temp;
    fs::path root = temp.Path() / "assets";
    std::shared_ptr<engine::MemorySink> sink = std::make_shared<engine::MemorySink>();
    engine::ScopedLogSink scoped{sink};
};

TEST_F(BrokenAssets, ControllersDeepJsonAndMissingTuningFilesAreChecked) {
    fs::remove(root / "Tuning" / "field.json");
    // Well-formed JSON, but 400000 lists deep, so it has to be turned down for its depth and not
    // for its syntax.
    Write("Animations/wall.json", std::string(400000, '[') + std::string(400000, ']'));
    json launcher = json::parse(std::ifstream(root / "Animations" / "launcher.json"));
    // Changes one number inside the clip's opacity list to 2, above the upper limit of 1; the rest
    // of the controller stays as shipped.
    launcher["clips"]["show"]["opacity"][1][1] = 2;
    Write("Animations/launcher.json", launcher.dump());
    engine::Assets assets(root);
    const std::vector<std::string> problems = CheckContent(assets);
    // One problem for each damaged file; the count also guards the indexed reads below.
    ASSERT_EQ(problems.size(), 3u) << testing::PrintToString(problems);
    EXPECT_NE(problems[0].find("field.json"), std::string::npos) << problems[0];
    // The problems come in a fixed order, tuning before animations and launcher before wall,
    // although wall.json was written first.
    EXPECT_NE(problems[1].find("clip \"show\".opacity must be a number from 0 to 1"),
              std::string::npos)
        << problems[1];
    EXPECT_NE(problems[2].find("nested deeper than 64"), std::string::npos) << problems[2];
}

TEST_F(BrokenAssets, TheGameRefusesToStartWithAValueOutOfRange) {
    // Starts from the shipped values and changes only rows, so nothing else in the file can be the
    // reason for refusing.
    json field = json::parse(std::ifstream(root / "Tuning" / "field.json"));
    field["rows"] = 100000;
    Write("Tuning/field.json", field.dump());
    ::setenv("HEXFALL_ASSETS_DIR", root.c_str(), 1);
    Options options;
    options.headless = true;
    options.fast = true;
    options.frames = 1;
    // Keeps the run's data inside the temporary folder.
    options.dataDir = (temp.Path() / "data").string();
    bool built = false;
    // The callback only notes that it was called: built staying false shows that the game stopped
    // before building its scene.
    const int status = GameApp(options).Run([&](engine::Scene&, AppContext&) { built = true; });
    ::unsetenv("HEXFALL_ASSETS_DIR");
    EXPECT_NE(status, 0);
    EXPECT_FALSE(built);
    // Both messages must be logged as errors: the one naming the bad value and the one saying that
    // the game will not start.
    EXPECT_TRUE(sink->Contains(engine::LogSeverity::Error, "\"rows\" must be a whole number"));
    EXPECT_TRUE(sink->Contains(engine::LogSeverity::Error, "refusing to start"));
}

}  // namespace
