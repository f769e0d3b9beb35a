/*
 * Runs colour tweens on the fake parts and compares all four channels. Unlike the world opacity
 * fade, a colour tween reads its starting colour once, when it is constructed, and blends from
 * there to the destination. One starting colour serves all the parts of an object, and children
 * follow their parent as they do in the fades.
 */
#include "framework/tweens/ColorTween.h"

#include <gtest/gtest.h>

#include "framework/tweens/EaseFunction.h"
#include "framework/tweens/TweenManager.h"
#include "tests/framework/tweens/FakeColorParts.h"
#include "tests/framework/tweens/TweenTestScene.h"

namespace Vellum::Tweens::testing {
namespace {

using engine::Color;

void ExpectColorNear(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4f);
    EXPECT_NEAR(actual.g, expected.g, 1e-4f);
    EXPECT_NEAR(actual.b, expected.b, 1e-4f);
    EXPECT_NEAR(actual.a, expected.a, 1e-4f);
}

class ColorTest : public TweenScene {
protected:
    FakeFinder finder;
};

TEST_F(ColorTest, RunsFromTheColourAtConstructionNotAtTheStart) {
    auto& ball = Make("ball");
    auto& sprite = ball.AddComponent<FakeSprite>();
    auto& material = ball.AddComponent<FakeMaterial>();
    sprite.color = {1, 0, 0, 1};
    // Differs from the sprite's colour, so the equal midpoints below show that the material also
    // runs from the sprite's colour; from its own it would reach (0, 0, 0.5, 0.25).
    material.color = {0, 0, 0, 0};
    runner.DoColorTween(&EaseFunction::Linear, ball, {0, 0, 1, 0.5f}, 1.0f, 0.25f);
    sprite.color = {0, 1, 0, 1};  // changed before the tween starts: ignored
    Frames(15);                   // the start frame shows the colour read at construction
    EXPECT_EQ(sprite.color, Color(1, 0, 0, 1));
    // The delay of 0.25 s puts the start on frame 15, so frame 45 is 30 of 60 frames in: halfway
    // from (1, 0, 0, 1) to (0, 0, 1, 0.5).
    Frames(30);
    ExpectColorNear(sprite.color, {0.5f, 0, 0.5f, 0.75f});
    ExpectColorNear(material.color, {0.5f, 0, 0.5f, 0.75f});
    Frames(30);
    EXPECT_EQ(sprite.color, Color(0, 0, 1, 0.5f));
    EXPECT_EQ(material.color, Color(0, 0, 1, 0.5f));
}

TEST_F(ColorTest, UiElementIsTintedThroughItsCanvasRenderer) {
    auto& label = Make("label");
    auto& canvas = label.AddComponent<FakeCanvas>();
    auto& graphic = label.AddComponent<FakeGraphic>();
    canvas.color = {1, 1, 1, 1};
    runner.DoColorTween(&EaseFunction::Linear, label, {0, 0.5f, 0, 1}, 0.5f);
    // Frame 16 shows 15 of 30 frames, the midpoint: red (1 + 0) / 2 = 0.5 and green (1 + 0.5) / 2
    // = 0.75.
    Frames(16);
    ExpectColorNear(canvas.color, {0.5f, 0.75f, 0.5f, 1});
    Frames(14);
    EXPECT_EQ(canvas.color, Color(0, 0.5f, 0, 1));
    EXPECT_EQ(graphic.writes, 0);
}

TEST_F(ColorTest, ZeroDurationSetsTheSubtreeAtOnce) {
    auto& root = Make("root");
    auto& rootSprite = root.AddComponent<FakeSprite>();
    auto& childCanvas = Make("child", &root).AddComponent<FakeCanvas>();
    // Hangs two levels below the root, so the colour has to pass through the canvas object to
    // reach it.
    auto& leafMaterial = Make("leaf", &childCanvas.GetGameObject()).AddComponent<FakeMaterial>();
    const Color teal{0, 0.5f, 0.5f, 1};
    runner.DoColorTween(&EaseFunction::Linear, root, teal, 0.0f);
    EXPECT_EQ(rootSprite.color, teal);
    EXPECT_EQ(childCanvas.color, teal);
    EXPECT_EQ(leafMaterial.color, teal);
}

TEST_F(ColorTest, ClearingMidTweenLeavesTheColourWhereItWas) {
    auto& ball = Make("ball");
    auto& sprite = ball.AddComponent<FakeSprite>();
    sprite.color = {1, 1, 1, 1};
    auto color = runner.DoColorTween(&EaseFunction::Linear, ball, {0, 0, 0, 1}, 1.0f);
    auto fade = runner.DoLinearAlphaTween(ball, 0.0f, 1.0f);
    int finished = 0;
    color->OnTweenFinished.Subscribe([&](Tween&) { ++finished; });
    fade->OnTweenFinished.Subscribe([&](Tween&) { ++finished; });
    Frames(20);
    // Both tweens write this sprite, so its colour at frame 20 is a mix of the two; the test
    // therefore keeps what it finds instead of computing it.
    const Color held = sprite.color;
    runner.ClearTweens(ball);
    // Clearing raises the finished event of both tweens although neither reached its end, so a
    // subscriber cannot take the event as proof of the final colour.
    EXPECT_EQ(finished, 2);
    Frames(20);
    EXPECT_EQ(sprite.color, held);
}

}  // namespace
}  // namespace Vellum::Tweens::testing
