// The numbers on the bubbles as drawn: for every bubble colour of every shipped theme, the
// digits keep 4.5:1 against the body drawn around them (shading and shine included), measured
// on the software renderer's pixels (the lowest figure of each theme is printed); and the shape
// marks, shown with any theme, sit clear of the number and are a fifth of the bubble across; a
// bonus bubble's ball, at the top of its pulse, covers neither its number nor its shape mark.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/scenekit/SceneAssets.h"
#include "app/scenekit/Templates.h"
#include "engine/core/ColorScience.h"
#include "engine/render/WorldText.h"
#include "gameplay/Bubble.h"
#include "gameplay/MultiplierBubble.h"
#include "skins/ShapeMark.h"
#include "skins/SkinSelection.h"
#include "skins/Theme.h"
#include "tests/engine/render/SceneFixture.h"

namespace hexfall {
namespace {

// At this pitch the later test's figure comes to 2.0 * 0.98 * 96 = 188.16 pixels for the bubble's
// diameter.
constexpr float PITCH = 2.0f;  // large, for enough digit pixels; the colours do not depend on it

// Each test gets a fresh scene with one bubble in it, and initialises that same bubble again for
// each colour and number. Measurements compare two frames that differ in a single switch, so
// whatever changed between them belongs to the thing switched.
class BubbleDigitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene.GetScene().Build([&](engine::Scene& s) {
            // The assets component has to exist before the bubble, since BuildBubble takes it by
            // reference.
            assets = &s.CreateObject("Resources").AddComponent<SceneAssets>();
            bubble = &BuildBubble<Bubble>(s, nullptr, *assets, PITCH);
        });
        bubble->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    }

    /// The lowest contrast between the digits' colour and the body pixels around them.
    float DigitContrast(engine::Color color, int number) {
        bubble->Init({-1, -1, -1, -1, -1, -1}, nullptr, 0, BubbleWeight{color, 1});
        bubble->SetInitialResistance(number);
        bubble->text->SetEnabled(true);
        // Both frames show the same bubble and differ only in the label. The first finds where the
        // digits are, the second supplies the body pixels they are compared with, including those
        // the digits hide.
        const engine::Image with = scene.Frame();
        bubble->text->SetEnabled(false);
        const engine::Image without = scene.Frame();
        // The digits' box: where drawing them changed the picture.
        int x0 = with.Width(), y0 = with.Height(), x1 = -1, y1 = -1;
        // The box starts inside out (x0 at the width, x1 at -1), so the first changed pixel sets
        // all four sides, and x1 stays -1 when nothing changed.
        for (int y = 0; y < with.Height(); ++y)
            for (int x = 0; x < with.Width(); ++x) {
                const engine::Rgba8 a = with.At(x, y), b = without.At(x, y);
                // Differences summed over the three channels must reach 24 to count: 8 + 8 + 7 =
                // 23 is ignored, 8 + 8 + 8 = 24 is a digit pixel. Faint edge pixels therefore do
                // not stretch the box.
                if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 24) continue;
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        // No digits were drawn. Zero lies below any real contrast ratio, which is at least 1, so
        // the caller's 4.5 check fails instead of passing on an empty measurement.
        if (x1 < 0) return 0.0f;
        // The colour is asked of the label rather than sampled from the frame, so edge pixels
        // blended with the body do not enter the ratio.
        const engine::Color digits = bubble->text->Color();
        // 21:1 is black on white, the largest ratio there is, so the first pixel measured can only
        // lower it or leave it.
        float lowest = 21.0f;
        // The box is widened by 3 pixels on each side to take in the body just outside the digits,
        // and clamped so that At is never asked for a pixel outside the image.
        for (int y = std::max(0, y0 - 3); y <= std::min(with.Height() - 1, y1 + 3); ++y)
            for (int x = std::max(0, x0 - 3); x <= std::min(with.Width() - 1, x1 + 3); ++x)
                lowest = std::min(lowest, engine::ContrastRatio(digits, without.At(x, y).ToColor()));
        return lowest;
    }

    /// Pixels that differ between two frames, and their box.
    struct Changed {
        // One flag per pixel, row by row: pixel (x, y) is at y * width + x. Masks of equally sized
        // frames can thus be compared index by index.
        std::vector<bool> at;
        // The minimums start at 1048576, beyond any frame coordinate here, and the maximums at -1.
        // An x1 below 0 after Diff means the frames did not differ.
        int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
    };
    // Uses the same threshold of 24 as DigitContrast. Both images must have the same size, because
    // b is read at a's coordinates.
    static Changed Diff(const engine::Image& a, const engine::Image& b) {
        Changed c;
        c.at.assign(static_cast<std::size_t>(a.Width() * a.Height()), false);
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x) {
                const engine::Rgba8 p = a.At(x, y), q = b.At(x, y);
                if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) < 24) continue;
                c.at[static_cast<std::size_t>(y * a.Width() + x)] = true;
                c.x0 = std::min(c.x0, x);
                c.y0 = std::min(c.y0, y);
                c.x1 = std::max(c.x1, x);
                c.y1 = std::max(c.y1, y);
            }
        return c;
    }

    engine::test::TestScene scene;
    // Neither pointer owns anything: both point at components created in the scene above, and are
    // set in SetUp.
    SceneAssets* assets = nullptr;
    Bubble* bubble = nullptr;
};

TEST_F(BubbleDigitsTest, EveryNumberReadsOnEveryBubbleColourOfEveryTheme) {
    auto files = assets->Files().LoadJsonFolder("Themes");
    ASSERT_TRUE(files);
    // Without this an empty folder would pass, as the loop would measure nothing.
    ASSERT_FALSE(files.Value().empty());
    for (const engine::JsonAsset& file : files.Value()) {
        ASSERT_TRUE(file.json) << file.name;
        auto theme = Theme::FromJson(file.json.Value(), file.name);
        ASSERT_TRUE(theme) << file.name;
        float themeLowest = 21.0f;
        for (engine::Color c : theme.Value().BallColors())
            for (int number : {8, 88}) {
                const float ratio = DigitContrast(c, number);
                themeLowest = std::min(themeLowest, ratio);
                // EXPECT rather than ASSERT: a colour that fails does not stop the others, so the
                // lowest figure printed below still covers the whole theme.
                EXPECT_GE(ratio, 4.5f) << theme.Value().themeName << " number " << number
                                       << " on " << c.r << "," << c.g << "," << c.b;
            }
        std::printf("digits %-12s lowest %.2f:1\n", theme.Value().themeName.c_str(), themeLowest);
    }
}

TEST_F(BubbleDigitsTest, ShapeMarksShowWithAnyThemeClearOfTheNumber) {
    auto files = assets->Files().LoadJsonFolder("Themes");
    ASSERT_TRUE(files && !files.Value().empty() && files.Value().front().json);
    // The first theme, which carries no marks of its own: the player's switch shows them.
    auto theme = Theme::FromJson(files.Value().front().json.Value(), "first theme");
    ASSERT_TRUE(theme);
    // If the theme turned the marks on by itself, the bare frame would already hold them and its
    // difference from the marked frame would show no mark.
    ASSERT_FALSE(theme.Value().shapeMarks);
    SkinSelection* selection = nullptr;
    scene.GetScene().Build([&](engine::Scene& s) {
        selection = &s.CreateObject("Selection").AddComponent<SkinSelection>();
    });
    selection->SelectTheme(theme.Value());
    auto* mark = bubble->GetGameObject().GetComponentInChildren<ShapeMark>(true);
    ASSERT_NE(mark, nullptr);
    // The bubble was built in SetUp, before this selection existed, so its mark is handed the
    // selection here.
    mark->SetSkinsUI(selection);
    // 2.0 * 0.98 * 96 = 188.16 pixels. A fifth of that is 37.6, so the mark's box must be at least
    // 38 pixels wide and high.
    const float diameterPixels = PITCH * 0.98f * 96.0f;
    for (engine::Color c : theme.Value().BallColors())
        for (int number : {8, 88, 188}) {
            bubble->Init({-1, -1, -1, -1, -1, -1}, nullptr, 0, BubbleWeight{c, 1});
            bubble->SetInitialResistance(number);
            bubble->text->SetEnabled(false);
            selection->SetShapeMarksForAll(false);
            // Three frames per case: bare, mark only, number only. Both differences are taken
            // against the same bare frame, so each mask holds one of the two and nothing else.
            const engine::Image bare = scene.Frame();
            selection->SetShapeMarksForAll(true);
            const engine::Image marked = scene.Frame();
            // The marks go off again before the number is drawn. Left on, the mark's own pixels
            // would land in the digits' mask and count as covered.
            selection->SetShapeMarksForAll(false);
            bubble->text->SetEnabled(true);
            const engine::Image numbered = scene.Frame();
            const Changed markPixels = Diff(marked, bare), digitPixels = Diff(numbered, bare);
            // Has to come before the overlap check, which an empty mark mask would pass with a
            // count of 0.
            ASSERT_GE(markPixels.x1, 0) << "no mark drawn for " << number;
            // Both ends of the box are drawn pixels, hence the + 1: columns 10 to 47 are 38
            // pixels.
            EXPECT_GE(markPixels.x1 - markPixels.x0 + 1, 0.2f * diameterPixels) << number;
            EXPECT_GE(markPixels.y1 - markPixels.y0 + 1, 0.2f * diameterPixels) << number;
            int covered = 0;
            // Counts the pixels set in both masks; a single shared one fails the test.
            for (std::size_t i = 0; i < markPixels.at.size(); ++i)
                covered += markPixels.at[i] && digitPixels.at[i];
            EXPECT_EQ(covered, 0) << "the number " << number << " covers its mark: digits rows "
                                  << digitPixels.y0 << "-" << digitPixels.y1 << ", mark rows "
                                  << markPixels.y0 << "-" << markPixels.y1;
        }
}

TEST_F(BubbleDigitsTest, ABonusBallCoversNeitherItsNumberNorItsShapeMark) {
    auto files = assets->Files().LoadJsonFolder("Themes");
    ASSERT_TRUE(files && !files.Value().empty() && files.Value().front().json);
    auto theme = Theme::FromJson(files.Value().front().json.Value(), "first theme");
    ASSERT_TRUE(theme);
    SkinSelection* selection = nullptr;
    MultiplierBubble* bonus = nullptr;
    scene.GetScene().Build([&](engine::Scene& s) {
        selection = &s.CreateObject("Selection").AddComponent<SkinSelection>();
        bonus = &BuildMultiplierBubble(s, nullptr, *assets, PITCH);
    });
    selection->SelectTheme(theme.Value());
    // The plain bubble from SetUp stands at the origin too, and would be drawn in the same place
    // as the bonus bubble.
    bubble->GetGameObject().SetActive(false);
    bonus->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    auto* mark = bonus->GetGameObject().GetComponentInChildren<ShapeMark>(true);
    // Both are dereferenced right after this, so a missing one must end the test here.
    ASSERT_TRUE(mark && bonus->centerBubbleContainer);
    mark->SetSkinsUI(selection);
    engine::Transform& ball = *bonus->centerBubbleContainer;
    // The top of its pulse.
    ball.SetLocalScale(ball.LocalScale() * 1.2f);
    auto covered = [](const Changed& a, const Changed& b) {
        int n = 0;
        for (std::size_t i = 0; i < a.at.size(); ++i) n += a.at[i] && b.at[i];
        return n;
    };
    for (engine::Color c : theme.Value().BallColors())
        for (int number : {8, 88, 188}) {
            bonus->Init({-1, -1, -1, -1, -1, -1}, nullptr, 0, BubbleWeight{c, 1});
            bonus->SetInitialResistance(number);
            // Sets all three switches on every call, so no frame inherits a state from the one
            // before and the calls below can come in any order.
            auto frame = [&](bool digits, bool withBall, bool shape) {
                bonus->text->SetEnabled(digits);
                ball.GetGameObject().SetActive(withBall);
                selection->SetShapeMarksForAll(shape);
                return scene.Frame();
            };
            const engine::Image bare = frame(false, false, false);
            const Changed ballPixels = Diff(frame(false, true, false), bare);
            const Changed digitPixels = Diff(frame(true, false, false), bare);
            const Changed markPixels = Diff(frame(false, false, true), bare);
            // As with the marks, a ball that was never drawn would pass both overlap checks below.
            ASSERT_GE(ballPixels.x1, 0) << "no ball drawn";
            EXPECT_EQ(covered(ballPixels, digitPixels), 0)
                << "the ball covers the number " << number << ": ball rows " << ballPixels.y0
                << "-" << ballPixels.y1 << ", digits rows " << digitPixels.y0 << "-"
                << digitPixels.y1;
            EXPECT_EQ(covered(ballPixels, markPixels), 0)
                << "the ball covers the shape mark: ball rows " << ballPixels.y0 << "-"
                << ballPixels.y1 << ", mark rows " << markPixels.y0 << "-" << markPixels.y1;
            // The third pair: with the ball out of the picture, number and mark must not share a
            // pixel on the bonus bubble either.
            EXPECT_EQ(covered(markPixels, digitPixels), 0) << "the number " << number
                                                           << " covers the shape mark";
        }
    // The last frame of the loop was taken with the ball switched off.
    ball.GetGameObject().SetActive(true);
}

}  // namespace
}  // namespace hexfall
