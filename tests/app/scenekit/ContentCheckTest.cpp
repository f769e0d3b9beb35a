// Tuning values and animation controllers checked before the game starts: every value the
// shipped files hold is inside its range, and each kind of bad value found in the wild is an
// error naming the file, the key and the range (the run refuses to start on one: see
// tests/app/run/ContentRefusalTest.cpp).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/scenekit/ContentCheck.h"
#include "app/scenekit/TuningRanges.h"
#include "engine/assets/Assets.h"
#include "tests/app/scenekit/BrokenAssets.h"

using namespace hexfall;
using nlohmann::json;
namespace fs = std::filesystem;
using hexfall::test::BrokenAssets;
using hexfall::test::SHIPPED;

namespace {

// An empty list means no error. The range check is followed by a second one for each tuning file,
// for keys that the range tables do not know: such a key has no range to break, so it is looked
// for separately.
TEST(ContentCheck, ShippedDataIsValid) {
    engine::Assets assets(SHIPPED);
    EXPECT_EQ(CheckContent(assets), std::vector<std::string>());
    for (const std::string& file : TuningFiles()) {
        auto loaded = assets.LoadJson("Tuning/" + file);
        ASSERT_TRUE(loaded) << file;
        EXPECT_EQ(UnknownTuningKeys(file, loaded.Value()), std::vector<std::string>()) << file;
    }
}

// One faulty value per case. The file is named without folder or extension, which the test adds:
// "field" stands for Tuning/field.json.
struct BadTuning {
    const char* name;
    const char* file;
    const char* patch;     // merged into the shipped file
    const char* mentions;  // the key and the range the error must name
};

class BadTuningValue : public ::testing::TestWithParam<BadTuning> {};

// Starts from the shipped file and changes only what the patch names, so the one error expected
// can come from nothing else.
TEST_P(BadTuningValue, IsAnErrorNamingFileKeyAndRange) {
    const BadTuning& bad = GetParam();
    engine::Assets assets(SHIPPED);
    json tuning = assets.LoadJson(std::string("Tuning/") + bad.file).Value();
    // A merge patch goes into nested objects key by key but replaces lists whole: {"trajectory":
    // {"maxDisplayedRays": 0}} leaves the other trajectory keys alone, while a "colorSteps" patch
    // discards all shipped steps.
    tuning.merge_patch(json::parse(bad.patch));
    const std::vector<std::string> errors = CheckTuning(bad.file, tuning);
    // Exactly one: the fault is reported once, and brings no further errors about the values
    // around it.
    ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
    EXPECT_NE(errors[0].find(std::string("Tuning/") + bad.file + ".json"), std::string::npos)
        << errors[0];
    EXPECT_NE(errors[0].find(bad.mentions), std::string::npos) << errors[0];
}

// The cases cover values below and above a range, wrong types, fractions, lists of a wrong length
// and values inside objects or list entries, whose key is given as a path such as
// colorSteps[0].colorsCount. 1e12 is a whole number but exceeds 2147483647, the largest 32-bit
// int, so it must be refused before any conversion. The last argument turns the name field into
// the test's name, so names must be unique and hold only letters and digits.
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

// Three faults in three files at once: the check must go on past the first and return them all.
TEST_F(BrokenAssets, ControllersDeepJsonAndMissingTuningFilesAreChecked) {
    fs::remove(root / "Tuning" / "field.json");
    // 400000 lists, one inside the other, properly closed. The text is well-formed JSON, so the
    // depth alone is at fault, and it must be reported as an error and not exhaust the stack.
    Write("Animations/wall.json", std::string(400000, '[') + std::string(400000, ']'));
    json launcher = json::parse(std::ifstream(root / "Animations" / "launcher.json"));
    // Sets the second number of the second opacity entry to 2, above the allowed 1; the rest of
    // the controller stays as shipped.
    launcher["clips"]["show"]["opacity"][1][1] = 2;
    Write("Animations/launcher.json", launcher.dump());
    engine::Assets assets(root);
    const std::vector<std::string> problems = CheckContent(assets);
    // The order is part of the expectation: the tuning file first, then launcher before wall,
    // although wall was broken before launcher.
    ASSERT_EQ(problems.size(), 3u) << testing::PrintToString(problems);
    EXPECT_NE(problems[0].find("field.json"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("clip \"show\".opacity must be a number from 0 to 1"),
              std::string::npos)
        << problems[1];
    EXPECT_NE(problems[2].find("nested deeper than 64"), std::string::npos) << problems[2];
}

}  // namespace
