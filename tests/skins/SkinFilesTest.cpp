// The shipped themes and balls, and the files' rules: every skin loads, ids are unique, the
// default skins are free, texts stay readable, the colour-blind theme's bubbles stay apart under
// the common colour-vision deficiencies, and every ball reads differently at phone size.

#include <gtest/gtest.h>

#include <cstdio>

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/ColorScience.h"
#include "skins/Ball.h"
#include "skins/BallPainter.h"
#include "skins/Theme.h"

namespace hexfall {
namespace {

// Loads every theme and ball file from the source tree's assets folder through the game's own
// parsers and checks the results as a player would see them. ShippedThemes and ShippedBalls feed
// the ShippedSkins tests, which measure colours with the local luminance, contrast and Lab helpers
// and with the engine's colour science. A second group passes small JSON texts straight to
// Theme::FromJson and Ball::FromJson, and expects refusals that name both the file and the reason.
// The tests share one Assets object, built on first use, and otherwise load their lists afresh.
engine::Assets& Shipped() {
    static engine::Assets assets(std::string(HEXFALL_SOURCE_DIR) + "/assets");
    return assets;
}

// A file that fails to parse or is refused fails the calling test but is left out of the result,
// so the remaining themes are still checked. The result keeps the order in which LoadJsonFolder
// returned the files, and front() depends on it.
std::vector<Theme> ShippedThemes() {
    std::vector<Theme> out;
    auto files = Shipped().LoadJsonFolder("Themes");
    EXPECT_TRUE(files) << files.Error();
    for (const auto& f : files.Value()) {
        EXPECT_TRUE(f.json) << f.name;
        // f.json carries its own parse result, apart from the folder's. Without this skip a broken
        // file would have its missing value handed to FromJson.
        if (!f.json) continue;
        auto t = Theme::FromJson(f.json.Value(), f.name);
        EXPECT_TRUE(t) << t.Error();
        if (t) out.push_back(t.Value());
    }
    return out;
}

// Works like ShippedThemes, with the same handling of bad files and the same dependence on folder
// order.
std::vector<Ball> ShippedBalls() {
    std::vector<Ball> out;
    auto files = Shipped().LoadJsonFolder("Balls");
    EXPECT_TRUE(files) << files.Error();
    for (const auto& f : files.Value()) {
        EXPECT_TRUE(f.json) << f.name;
        if (!f.json) continue;
        auto b = Ball::FromJson(f.json.Value(), f.name);
        EXPECT_TRUE(b) << b.Error();
        if (b) out.push_back(b.Value());
    }
    return out;
}

// --- Colour science, written out from the published formulas.

float Linear(float c) {
    // Undoes the sRGB curve for one channel in 0..1. Dark values take the straight segment, so 0
    // stays 0; 1 gives (1.055 / 1.055)^2.4 = 1.
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// The weights add up to 1, so white gives 1 and black 0. Alpha plays no part.
float Luminance(engine::Color c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

// Symmetric in its arguments, because the brighter one is swapped to the top. White on black gives
// 1.05 / 0.05 = 21, and two equal colours give 1, the lowest result.
float Contrast(engine::Color a, engine::Color b) {
    float la = Luminance(a), lb = Luminance(b);
    if (la < lb) std::swap(la, lb);
    return (la + 0.05f) / (lb + 0.05f);
}

using Matrix = std::array<std::array<float, 3>, 3>;

/// Full-severity simulations of protanopia, deuteranopia and tritanopia in linear RGB.
const std::array<std::pair<const char*, Matrix>, 4> VISIONS = {{
    {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia",
     {{{0.152286f, 1.052583f, -0.204868f},
       {0.114503f, 0.786281f, 0.099216f},
       {-0.003882f, -0.048116f, 1.051998f}}}},
    {"deuteranopia",
     {{{0.367322f, 0.860646f, -0.227968f},
       {0.280085f, 0.672501f, 0.047413f},
       {-0.011820f, 0.042940f, 0.968881f}}}},
    {"tritanopia",
     {{{1.255528f, -0.076749f, -0.178779f},
       {-0.078411f, 0.930809f, 0.147602f},
       {0.004733f, 0.691367f, 0.303900f}}}},
}};

// The matrix is applied to linear channels, so the sRGB curve has to come off first. The clamp is
// needed because a simulation can leave the displayable range: pure green under protanopia gives a
// red of 1.052583, which becomes 1, and a blue of -0.048116, which becomes 0.
std::array<float, 3> Lab(engine::Color c, const Matrix& m) {
    const float in[3] = {Linear(c.r), Linear(c.g), Linear(c.b)};
    float l[3];
    for (int i = 0; i < 3; ++i)
        l[i] = std::clamp(m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2], 0.0f, 1.0f);
    // The divisors are the row sums for white (0.4124 + 0.3576 + 0.1805 = 0.9505), so white
    // becomes x = y = z = 1 and ends up as L = 100, a = b = 0.
    const float x = (0.4124f * l[0] + 0.3576f * l[1] + 0.1805f * l[2]) / 0.9505f;
    const float y = 0.2126f * l[0] + 0.7152f * l[1] + 0.0722f * l[2];
    const float z = (0.0193f * l[0] + 0.1192f * l[1] + 0.9505f * l[2]) / 1.089f;
    // The straight piece replaces the cube root near zero, where that root is too steep. Black
    // gives f = 16/116 on all three axes, hence L = 0.
    auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
    return {116.0f * f(y) - 16.0f, 500.0f * (f(x) - f(y)), 200.0f * (f(y) - f(z))};
}

/// Smallest CIELAB distance between two of the theme's bubble colours as seen with `m`.
float ClosestBubblePair(const Theme& t, const Matrix& m) {
    // Fewer than two colours would leave the start value of 1e9 and pass any minimum.
    const auto colors = t.BallColors();
    float closest = 1e9f;
    for (std::size_t i = 0; i < colors.size(); ++i)
        for (std::size_t j = i + 1; j < colors.size(); ++j) {
            const auto a = Lab(colors[i], m), b = Lab(colors[j], m);
            // The three-argument hypot is the plain Euclidean distance in Lab, a different scale
            // from the CIEDE2000 figures used further down; the two thresholds can't be compared.
            closest = std::min(closest, std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]));
        }
    return closest;
}

// Themes and balls number their ids separately: both lists must start with id 0, so uniqueness is
// checked within each list and not across them.
TEST(ShippedSkins, EnoughOfThemWithUniqueIdsAndFreeDefaults) {
    const std::vector<Theme> themes = ShippedThemes();
    const std::vector<Ball> balls = ShippedBalls();
    EXPECT_GE(themes.size(), 8u);
    EXPECT_GE(balls.size(), 10u);
    std::vector<int> ids;
    for (const Theme& t : themes) ids.push_back(t.id);
    // Sorting brings duplicates side by side for adjacent_find: 0, 2, 1, 2 becomes 0, 1, 2, 2 and
    // the pair is found. Only the copied ids are sorted; the themes keep their load order for the
    // front() checks below.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    ids.clear();
    for (const Ball& b : balls) ids.push_back(b.id);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    // The first of each list is what a new profile (ids 0) and a fallback get.
    ASSERT_FALSE(themes.empty());
    // These have to be ASSERT, since front() on an empty vector is undefined behaviour.
    ASSERT_FALSE(balls.empty());
    EXPECT_EQ(themes.front().id, 0);
    EXPECT_FALSE(themes.front().isLocked);
    EXPECT_EQ(balls.front().id, 0);
    EXPECT_FALSE(balls.front().isLocked);
}

// Contrast reads only the colour channels, so a translucent slot is judged as if it were opaque.
// VISIONS[0] must stay the identity matrix, or the last check would no longer describe ordinary
// vision.
TEST(ShippedSkins, TextsAndIconsKeepTheirContrast) {
    for (const Theme& t : ShippedThemes()) {
        SCOPED_TRACE(t.themeName);
        EXPECT_GE(Contrast(t.Get(ColorType::COLOR_TEXT), t.Get(ColorType::COLOR_BG)), 4.5f);
        EXPECT_GE(Contrast(t.Get(ColorType::COLOR_TEXT), t.Get(ColorType::COLOR_UI_BG)), 4.5f);
        EXPECT_GE(Contrast(t.Get(ColorType::COLOR_ICON), t.Get(ColorType::COLOR_UI_BUTTONS)), 4.5f);
        // Bubble colours apart for ordinary vision in every theme.
        EXPECT_GE(ClosestBubblePair(t, VISIONS[0].second), 20.0f);
    }
}

// Holds the theme with shape marks to the distance of 20 in all four entries of VISIONS, ordinary
// vision included. The other themes are skipped here.
TEST(ShippedSkins, ColourBlindThemeKeepsItsBubblesApartAndMarksThem) {
    int marked = 0;
    for (const Theme& t : ShippedThemes()) {
        if (!t.shapeMarks) continue;
        ++marked;
        SCOPED_TRACE(t.themeName);
        EXPECT_FALSE(t.isLocked) << "an aid for players is free";
        for (const auto& [vision, matrix] : VISIONS)
            EXPECT_GE(ClosestBubblePair(t, matrix), 20.0f) << vision;
    }
    // Exactly one theme may turn the marks on. The count also keeps the test from passing when the
    // loop skipped every theme.
    EXPECT_EQ(marked, 1);
}

// Uses the engine's simulation and colour difference, not the local Lab helper, and covers locked
// and free themes alike.
TEST(ShippedSkins, BubbleColoursStayApartUnderEachColourVisionDeficiency) {
    // CIEDE2000 between the closest two bubble colours, as seen with each deficiency (Machado
    // 2009, severity 1), at least 10 in every theme; printed per theme.
    for (const Theme& t : ShippedThemes()) {
        const auto colors = t.BallColors();
        std::string line = t.themeName + ":";
        for (engine::ColorDeficiency d : engine::COLOR_DEFICIENCIES) {
            float closest = 1e9f;
            for (std::size_t i = 0; i < colors.size(); ++i)
                for (std::size_t j = i + 1; j < colors.size(); ++j)
                    closest = std::min(
                        closest, engine::DeltaE2000(engine::SimulateDeficiency(colors[i], d),
                                                    engine::SimulateDeficiency(colors[j], d)));
            line += fmt::format(" {0} {1:.1f}", engine::ColorDeficiencyName(d), closest);
            EXPECT_GE(closest, 10.0f) << t.themeName << " under " << engine::ColorDeficiencyName(d);
        }
        // Printed for passing themes too, so the margin above 10 shows in the test log. One line
        // collects the closest distance for each deficiency.
        std::printf("CVD %s\n", line.c_str());
    }
}

// Compares brightness only, so two balls that differ in hue but have the same pattern of light and
// dark count as alike.
TEST(ShippedSkins, EveryBallReadsDifferentlyAtPhoneSize) {
    const std::vector<Ball> balls = ShippedBalls();
    // In play a ball is about 50 pixels wide: compare the luminance of 32-pixel copies.
    std::vector<std::vector<float>> small;
    for (const Ball& b : balls) {
        const engine::Image img = b.spriteSmall.GetImage().Downsampled();
        std::vector<float> lum;
        // Weighting by alpha makes a transparent pixel count as 0, whatever colour is stored in
        // it. The product is already a float before the division, so partial alpha isn't lost to
        // integer division.
        for (const engine::Rgba8& p : img.Pixels())
            lum.push_back(Luminance(p.ToColor()) * p.a / 255.0f);
        // One entry per ball in list order, which lets the failure message below use the same
        // index for balls and small.
        small.push_back(std::move(lum));
    }
    for (std::size_t i = 0; i < small.size(); ++i)
        for (std::size_t j = i + 1; j < small.size(); ++j) {
            float diff = 0.0f;
            // Pixels are paired by index, so the small sprites must all have the same size.
            for (std::size_t k = 0; k < small[i].size(); ++k)
                diff += std::fabs(small[i][k] - small[j][k]);
            // The mean over the whole picture, empty corners included. In a 32 by 32 copy the 1024
            // differences must add up to at least 20.48 to reach 0.02.
            diff /= static_cast<float>(small[i].size());
            EXPECT_GE(diff, 0.02f) << balls[i].ballName << " vs " << balls[j].ballName;
        }
}

// One refusal case for either parser. The name becomes part of the test's name, so it must be
// unique in its list and made of letters and digits; message is a fragment that the error must
// contain. The pointers refer to string literals, so nothing needs freeing.
struct BadFile {
    const char* name;
    const char* json;
    const char* message;
};

// Empty on purpose: it only ties the suite to its parameter type.
class BadThemeFile : public ::testing::TestWithParam<BadFile> {};

// The case text must be well-formed JSON, because parse throws on a syntax error before FromJson
// is reached. What is tested is wrong content.
TEST_P(BadThemeFile, IsRefusedWithTheFileAndTheReason) {
    nlohmann::json j = nlohmann::json::parse(GetParam().json);
    auto t = Theme::FromJson(j, "Themes/broken");
    ASSERT_FALSE(t);
    EXPECT_NE(t.Error().find("Themes/broken"), std::string::npos) << t.Error();
    EXPECT_NE(t.Error().find(GetParam().message), std::string::npos) << t.Error();
}

// Ten slots without braces or a trailing comma. The user adds COLOR_ICON and the surrounding
// object to get a complete theme.
constexpr const char* ALL_BUT_ICON =
    R"("COLOR_BG": "#000000", "COLOR_BG_2": "#000000", "COLOR_BALL_1": "#FF0000",
       "COLOR_BALL_2": "#00FF00", "COLOR_BALL_3": "#0000FF", "COLOR_BALL_4": "#FFFF00",
       "COLOR_TEXT": "#FFFFFF", "COLOR_TEXT_SCORE": "#FFFFFF", "COLOR_UI_BUTTONS": "#123456",
       "COLOR_UI_BG": "#000000")";

// Several cases break more than one rule, so they also fix which error is reported. BadHex and
// OutOfRange leave out the other slots, yet the bad COLOR_BG value must be named first.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadThemeFile,
    ::testing::Values(
        BadFile{"NoId", R"({"colors": {}})", "\"id\""},
        BadFile{"NoColours", R"({"id": 1})", "\"colors\""},
        BadFile{"MissingSlot", R"({"id": 1, "colors": {"COLOR_BG": "#000000"}})",
                "COLOR_BG_2 is missing"},
        BadFile{"BadHex", R"({"id": 1, "colors": {"COLOR_BG": "#00ZZ00"}})", "bad hex"},
        BadFile{"OutOfRange", R"({"id": 1, "colors": {"COLOR_BG": [0, 2, 0]}})", "0..1"},
        BadFile{"NotAnObject", R"([1, 2])", "JSON object"}),
    [](const auto& info) { return std::string(info.param.name); });

// The two texts differ only in the shapeMarks key, so a difference in the result can come from
// nothing else.
TEST(ThemeFile, ShapeMarksAreOffUnlessTheFileTurnsThemOn) {
    const std::string colors = std::string(ALL_BUT_ICON) + R"(, "COLOR_ICON": "#FFFFFF")";
    auto plain =
        Theme::FromJson(nlohmann::json::parse(R"({"id": 3, "colors": {)" + colors + "}}"), "t");
    auto marked = Theme::FromJson(
        nlohmann::json::parse(R"({"id": 3, "shapeMarks": true, "colors": {)" + colors + "}}"), "t");
    ASSERT_TRUE(plain);
    ASSERT_TRUE(marked);
    EXPECT_FALSE(plain.Value().shapeMarks);
    EXPECT_TRUE(marked.Value().shapeMarks);
    EXPECT_EQ(plain.Value().colors, marked.Value().colors);
    EXPECT_EQ(marked.Value().Get(ColorType::COLOR_UI_BUTTONS),
              engine::Color::FromBytes(0x12, 0x34, 0x56));
    // NONE has no entry in the file; asking for it must give white and not read a slot.
    EXPECT_EQ(marked.Value().Get(ColorType::NONE), engine::Color::White());
}

// A class of its own, so that the ball cases don't run against the theme parser.
class BadBallFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadBallFile, IsRefusedWithTheFileAndTheReason) {
    auto b = Ball::FromJson(nlohmann::json::parse(GetParam().json), "Balls/broken");
    ASSERT_FALSE(b);
    EXPECT_NE(b.Error().find("Balls/broken"), std::string::npos) << b.Error();
    EXPECT_NE(b.Error().find(GetParam().message), std::string::npos) << b.Error();
}

// The last two cases use a known pattern, so the refusal has to come from the value out of range:
// a shine of 3 and a count of 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadBallFile,
    ::testing::Values(BadFile{"NoRecipe", R"({"id": 1})", "\"recipe\""},
                      BadFile{"UnknownPattern", R"({"id": 1, "recipe": {"pattern": "zigzag"}})",
                              "unknown pattern"},
                      BadFile{"ShineOutOfRange",
                              R"({"id": 1, "recipe": {"pattern": "dots", "shine": 3}})", "shine"},
                      BadFile{"CountOutOfRange",
                              R"({"id": 1, "recipe": {"pattern": "dots", "count": 0}})", "count"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hexfall
