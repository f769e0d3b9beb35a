/*
 * Fades fake sprites, materials, canvases and graphics through the tween runner and reads the
 * opacity they end up with. World parts are faded by re-reading their opacity every frame, which
 * compounds, while UI parts run in a straight line from the opacity they start with. A tween on an
 * object also drives its whole subtree, and a zero duration takes effect during the call. Frame
 * counts matter throughout: the first frame of a tween shows progress 0, so frame n shows n - 1
 * frames of progress.
 */
#include "framework/tweens/AlphaTween.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/tweens/EaseFunction.h"
#include "framework/tweens/TweenManager.h"
#include "tests/framework/tweens/FakeColorParts.h"
#include "tests/framework/tweens/TweenTestScene.h"

namespace Vellum::Tweens::testing {
namespace {

using engine::Color;

class AlphaTest : public TweenScene {
protected:
    long Frame() { return host.Clock().FrameCount(); }
    FakeFinder finder;
};

TEST_F(AlphaTest, WorldFadeRereadsTheOpacityEveryFrameAndKeepsOutsideColourChanges) {
    auto& sprite = Make("ball").AddComponent<FakeSprite>();
    sprite.color = {0.2f, 0.4f, 0.6f, 1.0f};
    runner.DoLinearAlphaTween(sprite.GetGameObject(), 0.0f, 1.0f);

    // Each frame starts from the opacity it finds and closes the remaining distance by the
    // progress reached: not a straight line.
    float expected = 1.0f;
    double time = 0.0;
    for (int frame = 1; frame <= 15; ++frame) {
        // Uses the time before this frame is added. The opacity goes 1, then 1 * 59/60 = 0.983,
        // then 0.983 * 58/60 = 0.951, and is about 0.15 after 15 frames.
        expected = EaseFunction::Linear(expected, 0.0f, static_cast<float>(time));
        time += kFrame;
    }
    Frames(15);
    EXPECT_NEAR(sprite.color.a, expected, 1e-5f);
    EXPECT_LT(sprite.color.a, 0.5f) << "well below the straight line (0.767)";

    sprite.color = Color(1, 0, 0, sprite.color.a);  // recoloured elsewhere mid-fade
    Frames(1);
    EXPECT_EQ(sprite.color.r, 1.0f);
    EXPECT_EQ(sprite.color.g, 0.0f);
    // Frame 60 ends the fade. Its progress by the count above would be just 59/60, so the exact 0
    // comes from the end value being set on the last frame.
    Frames(44);
    EXPECT_EQ(sprite.color, Color(1, 0, 0, 0));
}

TEST_F(AlphaTest, SpriteColourWinsOverTheMaterialAndBothAreWritten) {
    auto& ball = Make("ball");
    auto& material = ball.AddComponent<FakeMaterial>();
    auto& sprite = ball.AddComponent<FakeSprite>();
    material.color = {1, 0, 0, 0.5f};
    sprite.color = {0, 1, 0, 1};
    // Built without the runner: with zero duration the constructor itself writes the result. The
    // material takes the sprite's green along with the new opacity, losing its own red.
    AlphaTween tween(&EaseFunction::Linear, ball, 0.25f, 0.0f);
    EXPECT_EQ(sprite.color, Color(0, 1, 0, 0.25f));
    EXPECT_EQ(material.color, Color(0, 1, 0, 0.25f));
}

TEST_F(AlphaTest, MaterialWithoutColourPropertyLeavesTheObjectToTheUiApplier) {
    auto& panel = Make("panel");
    auto& material = panel.AddComponent<FakeMaterial>();
    // Without the property the material cannot take a colour, so the fade has to go to the canvas
    // on the same object.
    material.hasColor = false;
    auto& canvas = panel.AddComponent<FakeCanvas>();
    runner.DoLinearAlphaTween(panel, 0.0f, 0.5f);
    Frames(30);
    EXPECT_EQ(canvas.alpha, 0.0f);
    EXPECT_EQ(material.writes, 0);
}

TEST_F(AlphaTest, FadesTheWholeSubtreeDrivenByTheParentAlone) {
    auto& root = Make("root");
    auto& rootSprite = root.AddComponent<FakeSprite>();
    auto& childSprite = Make("child", &root).AddComponent<FakeSprite>();
    // Has no colour part of its own, yet the leaf below it must still fade, so the descent may not
    // stop at such an object.
    auto& bare = Make("bare", &root);
    auto& leafCanvas = Make("leaf", &bare).AddComponent<FakeCanvas>();
    auto tween = runner.DoAlphaTween(&EaseFunction::QuadOut, root, 0.0f, 0.5f);
    std::vector<long> done;
    tween->OnTweenFinished.Subscribe([&](Tween&) { done.push_back(Frame()); });
    ASSERT_EQ(tween->ChildrenTweens().size(), 2u);

    Frames(10);
    // The runner advances just the root's tween, which passes each step on. Registering the
    // children too would advance them twice in a frame.
    EXPECT_EQ(runner.TotalTweenCount(), 1u) << "child tweens are not registered";
    EXPECT_LT(childSprite.color.a, 1.0f);
    EXPECT_LT(leafCanvas.alpha, 1.0f);
    Frames(20);
    EXPECT_EQ(done, std::vector<long>{30});
    EXPECT_EQ(rootSprite.color.a, 0.0f);
    EXPECT_EQ(childSprite.color.a, 0.0f);
    EXPECT_EQ(leafCanvas.alpha, 0.0f);
    for (const auto& child : tween->ChildrenTweens()) EXPECT_TRUE(child->IsFinished());
}

TEST_F(AlphaTest, ZeroDurationSetsTheSubtreeAtOnce) {
    auto& root = Make("root");
    auto& rootSprite = root.AddComponent<FakeSprite>();
    auto& childCanvas = Make("child", &root).AddComponent<FakeCanvas>();
    runner.DoLinearAlphaTween(root, 0.3f, 0.0f);
    EXPECT_EQ(rootSprite.color.a, 0.3f) << "before any frame";
    EXPECT_EQ(childCanvas.alpha, 0.3f);
}

TEST_F(AlphaTest, NothingToFadeEndsOnItsFirstFrame) {
    auto& bare = Make("bare");
    auto now = runner.DoLinearAlphaTween(bare, 0.0f, 1.0f);
    // The 0.5 s delay is still waited out, so this one starts on frame 30 and ends on that same
    // frame; the duration of 1 s plays no part in either tween.
    auto later = runner.DoLinearAlphaTween(bare, 0.0f, 1.0f, 0.5f);
    std::vector<long> nowDone, laterDone;
    now->OnTweenFinished.Subscribe([&](Tween&) { nowDone.push_back(Frame()); });
    later->OnTweenFinished.Subscribe([&](Tween&) { laterDone.push_back(Frame()); });
    Frames(40);
    EXPECT_EQ(nowDone, std::vector<long>{1});
    EXPECT_EQ(laterDone, std::vector<long>{30});
}

TEST_F(AlphaTest, ChildDestroyedMidFadeIsSkippedAndTheRestFinishes) {
    auto& root = Make("root");
    auto& rootSprite = root.AddComponent<FakeSprite>();
    auto& child = Make("child", &root);
    child.AddComponent<FakeSprite>();
    auto tween = runner.DoLinearAlphaTween(root, 0.0f, 0.5f);
    Frames(5);
    // The child's tween outlives its target here. The 5 frames before and 30 after pass the end at
    // frame 30, so the parent has to complete with that child gone.
    scene.Destroy(child);
    Frames(30);
    EXPECT_TRUE(tween->IsFinished());
    EXPECT_EQ(rootSprite.color.a, 0.0f);
}

// The UI applier, by which parts the element has: which one it drives, from the opacity the
// element has when the fade starts.
struct UiCase {
    const char* name;
    bool canvas;
    bool graphic;
    bool textMesh;
    // The expected choice: true for the canvas, false for the graphic.
    bool drivesCanvas;
};

class UiAlphaTest : public AlphaTest, public ::testing::WithParamInterface<UiCase> {};

TEST_P(UiAlphaTest, FadesLinearlyFromTheCurrentOpacityThroughTheRightPart) {
    const UiCase& c = GetParam();
    auto& element = Make("element");
    FakeCanvas* canvas = c.canvas ? &element.AddComponent<FakeCanvas>() : nullptr;
    FakeGraphic* graphic = c.graphic ? &element.AddComponent<FakeGraphic>() : nullptr;
    // Starts below 1, so a fade that assumed full opacity would miss the halfway value.
    if (canvas) canvas->alpha = 0.8f;
    if (graphic) {
        graphic->color = {0.1f, 0.2f, 0.3f, 0.8f};
        graphic->textMesh = c.textMesh;
    }
    // Dereferences whichever part the case names without a check, so a new case must have a canvas
    // when drivesCanvas is true and a graphic when it is false.
    auto driven = [&] { return c.drivesCanvas ? canvas->alpha : graphic->color.a; };

    runner.DoLinearAlphaTween(element, 0.0f, 1.0f);
    // Frame 31 shows 30 of 60 frames of progress, half of the way from 0.8 to 0.
    Frames(31);
    EXPECT_NEAR(driven(), 0.4f, 1e-4f);
    Frames(29);
    EXPECT_EQ(driven(), 0.0f);
    // The part that was not chosen must not be written at all, not even with its old value.
    if (c.drivesCanvas && graphic) {
        EXPECT_EQ(graphic->writes, 0);
    }
    if (!c.drivesCanvas) {
        if (canvas) {
            EXPECT_EQ(canvas->writes, 0);
        }
        EXPECT_EQ(graphic->color, Color(0.1f, 0.2f, 0.3f, 0.0f)) << "colour channels kept";
    }
}

// A canvas wins over a plain graphic, but a text mesh graphic wins over the canvas. The case name
// becomes part of the test name, so it must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(Parts, UiAlphaTest,
                         ::testing::Values(UiCase{"CanvasOnly", true, false, false, true},
                                           UiCase{"CanvasAndImage", true, true, false, true},
                                           UiCase{"CanvasAndTextMesh", true, true, true, false},
                                           UiCase{"GraphicOnly", false, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AlphaTest, UiFadeInAfterSettingOpacityZeroAtOnce) {
    auto& panel = Make("panel");
    auto& canvas = panel.AddComponent<FakeCanvas>();
    runner.ClearTweens(panel);
    runner.DoLinearAlphaTween(panel, 0.0f, 0.0f);
    // Takes its start from the 0 that the zero-duration fade has just written. After 16 frames it
    // shows 15 of 30, hence 0.5.
    runner.DoLinearAlphaTween(panel, 1.0f, 0.5f);
    EXPECT_EQ(canvas.alpha, 0.0f);
    Frames(16);
    EXPECT_NEAR(canvas.alpha, 0.5f, 1e-4f);
    Frames(14);
    EXPECT_EQ(canvas.alpha, 1.0f);
}

}  // namespace
}  // namespace Vellum::Tweens::testing
