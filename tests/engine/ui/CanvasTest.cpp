/*
 * Checks how a canvas derives its scale from the screen size, and that its elements then land on
 * the right screen pixels. The first test asks for the factor directly; the second lays out a real
 * canvas and reads the corners back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "UiFixture.h"

namespace engine::ui::test {
namespace {

struct ScaleCase {
    Vec2 screen;
    float match;
    float scale;
};

TEST(CanvasScale, ScalesWithTheScreenBetweenWidthAndHeight) {
    // The factor blends log2(width / 1080) and log2(height / 1920) by match, 0 being width and 1
    // height. For 2160x960 these are 1 and -1, which at 0.5 give 0 and so a scale of 1.
    const std::vector<ScaleCase> cases = {
        {{1080, 1920}, 0.0f, 1.0f},
        {{540, 960}, 0.0f, 0.5f},
        {{540, 960}, 1.0f, 0.5f},
        {{1080, 960}, 0.0f, 1.0f},
        {{1080, 960}, 1.0f, 0.5f},
        // Twice as wide and half as tall cancel out halfway, in log space.
        {{2160, 960}, 0.5f, 1.0f},
        {{720, 1920}, 0.25f, std::exp2(0.75f * std::log2(720.0f / 1080.0f))},
    };
    Host host;
    Canvas& canvas = host.GetScene().CreateObject("c").AddComponent<Canvas>();
    for (const ScaleCase& c : cases) {
        canvas.SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas.ScaleFactorFor(c.screen), c.scale, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
    canvas.SetScaleMode(Canvas::ScaleMode::ConstantPixelSize);
    EXPECT_EQ(canvas.ScaleFactorFor({540, 960}), 1.0f);
    canvas.SetScaleMode(Canvas::ScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(canvas.ScaleFactorFor({0, 0}), 1.0f) << "an empty screen must not divide by zero";
}

TEST_F(UiFixture, CanvasFillsANonReferenceScreen) {
    ui->SetScreenSize({600, 960});  // wider than 9:16
    GameObject& canvas = MakeCanvas();
    GameObject& full = scene.CreateObject("full", &canvas.GetTransform());
    full.AddComponent<RectTransform>().StretchToParent();
    GameObject& badge = MakeElement("badge", canvas, {0, 0}, {200, 100});
    auto& badgeRect = *badge.GetComponent<RectTransform>();
    // With anchor and pivot both at the bottom right, a position of zero puts the badge's corner
    // exactly on the canvas's.
    badgeRect.SetAnchors({1, 0}, {1, 0});
    badgeRect.SetPivot({1, 0});
    badgeRect.SetAnchoredPosition({0, 0});
    // Brings the layout up to date before scale and corners are read, as no frame has run.
    ui->ForceUpdateCanvases();

    Canvas& c = *canvas.GetComponent<Canvas>();
    EXPECT_FLOAT_EQ(c.ScaleFactor(), 600.0f / 1080.0f);  // matches the width by default
    // 960 / (600 / 1080) = 1728 units, taller than the reference 1920 would be at this width.
    EXPECT_NEAR(c.CanvasSize().y, 960.0f * 1080.0f / 600.0f, 1e-2f);
    auto corners = full.GetComponent<RectTransform>()->WorldCorners();
    // Corners run from bottom left through top left and top right to bottom right.
    EXPECT_NEAR(corners[0].x, 0.0f, 1e-3f);
    EXPECT_NEAR(corners[0].y, 0.0f, 1e-3f);
    EXPECT_NEAR(corners[2].x, 600.0f, 1e-3f);
    EXPECT_NEAR(corners[2].y, 960.0f, 1e-3f);
    auto b = badgeRect.WorldCorners();
    EXPECT_NEAR(b[3].x, 600.0f, 1e-3f) << "bottom-right corner pinned to the screen's";
    EXPECT_NEAR(b[3].y, 0.0f, 1e-3f);
    EXPECT_NEAR(b[2].x - b[1].x, 200.0f * 600.0f / 1080.0f, 1e-3f) << "reference units scaled";
}

}  // namespace
}  // namespace engine::ui::test
