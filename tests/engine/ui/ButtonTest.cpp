/*
 * Plays scripted pointer input against buttons on a canvas and counts the clicks that come out. A
 * test builds its elements, queues presses, moves and releases with NextFrame between them, and
 * runs the host so that the script plays out frame by frame. Positions are in canvas units from
 * the centre, which Screen turns into screen points. What a test changes between two runs takes
 * effect in the middle of the gesture.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"

namespace engine::ui::test {
namespace {

TEST_F(UiFixture, PressAndReleaseOnTheSameButtonIsOneClick) {
    GameObject& canvas = MakeCanvas();
    int clicks = 0;
    MakeButton("b", canvas, {0, 0}, {200, 100}, &clicks);
    Click(Screen({10, 10}));
    EXPECT_EQ(clicks, 1);
    // Further frames without input must not repeat the click.
    host.RunFrames(3);
    EXPECT_EQ(clicks, 1) << "one click per press";
}

TEST_F(UiFixture, ReleaseOutsideOrPressOutsideIsNoClick) {
    GameObject& canvas = MakeCanvas();
    int clicks = 0;
    MakeButton("b", canvas, {0, 0}, {200, 100}, &clicks);
    // The button reaches from -100 to 100 in x, so 300 is outside. The two gestures take six
    // frames: press, move out, release, then press outside, move in, release.
    script->Press(Screen({0, 0})).NextFrame().Move(Screen({300, 0})).NextFrame().Release();
    script->NextFrame().Press(Screen({300, 0})).NextFrame().Move(Screen({0, 0})).NextFrame();
    script->Release();
    host.RunFrames(7);
    EXPECT_EQ(clicks, 0);
    // Dragging out and back in before the release is still a click.
    script->NextFrame().Press(Screen({0, 0})).NextFrame().Move(Screen({300, 0})).NextFrame();
    script->Move(Screen({5, 5})).NextFrame().Release();
    host.RunFrames(6);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, TopmostElementTakesThePress) {
    GameObject& canvas = MakeCanvas();
    int below = 0, above = 0;
    MakeButton("below", canvas, {0, 0}, {200, 200}, &below);
    Button& top = MakeButton("above", canvas, {50, 0}, {200, 200}, &above);
    // The lower button spans x from -100 to 100 and the upper one from -50 to 150, so 60 hits both
    // and the order alone decides.
    Click(Screen({60, 0}));  // inside both
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);

    top.GetTransform().SetAsFirstSibling();  // now drawn first, so underneath
    Click(Screen({60, 0}));
    EXPECT_EQ(below, 1);
    EXPECT_EQ(above, 1);

    // A plain picture drawn over a button blocks it, unless it is no raycast target.
    Image& cover = MakeImage("cover", canvas, {0, 0}, {1000, 1000});
    Click(Screen({60, 0}));
    // The cover is the last sibling and takes the press although it has no click of its own, so
    // the sum stays at 2.
    EXPECT_EQ(below + above, 2);
    cover.SetRaycastTarget(false);
    Click(Screen({60, 0}));
    EXPECT_EQ(below, 2);
}

TEST_F(UiFixture, ChildGraphicsPressTheirButton) {
    GameObject& canvas = MakeCanvas();
    int clicks = 0;
    Button& b = MakeButton("b", canvas, {0, 0}, {200, 100}, &clicks);
    MakeImage("icon", b.GetGameObject(), {0, 0}, {40, 40});
    Click(Screen({0, 0}));  // lands on the icon first
    // The icon has no handler, so the click has to pass up to the button that is its parent.
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, NonInteractableButtonsConsumeThePressWithoutClicking) {
    GameObject& canvas = MakeCanvas();
    int below = 0, above = 0;
    MakeButton("below", canvas, {0, 0}, {200, 200}, &below);
    Button& top = MakeButton("above", canvas, {0, 0}, {200, 200}, &above);
    top.SetInteractable(false);
    Click(Screen({0, 0}));
    EXPECT_EQ(above, 0);
    EXPECT_EQ(below, 0) << "the disabled button still covers the one below";

    top.SetInteractable(true);
    CanvasGroup& group = canvas.AddComponent<CanvasGroup>();
    group.SetInteractable(false);
    Click(Screen({0, 0}));
    EXPECT_EQ(above, 0) << "a non-interactable group disables the buttons inside";
    // The button's own flag is on again here; the group on the canvas is what makes its state
    // Disabled.
    EXPECT_EQ(top.CurrentState(), Selectable::State::Disabled);
}

TEST_F(UiFixture, ButtonTurnedOffWhileHeldDoesNotClick) {
    GameObject& canvas = MakeCanvas();
    int clicks = 0;
    Button& b = MakeButton("b", canvas, {0, 0}, {200, 100}, &clicks);
    // Press in the first frame, hold in the second, release in the third. The button is switched
    // off after the first, so the release finds it disabled.
    script->Press(Screen({0, 0})).NextFrame().NextFrame().Release();
    host.RunFrame();
    b.SetInteractable(false);
    host.RunFrames(2);
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiFixture, InactiveObjectsAndCanvasesAreNotHit) {
    GameObject& canvas = MakeCanvas();
    int below = 0, above = 0;
    MakeButton("below", canvas, {0, 0}, {200, 200}, &below);
    Button& top = MakeButton("above", canvas, {0, 0}, {200, 200}, &above);
    top.GetGameObject().SetActive(false);
    Click(Screen({0, 0}));
    EXPECT_EQ(below, 1);
    EXPECT_EQ(above, 0);

    canvas.SetActive(false);
    Click(Screen({0, 0}));
    EXPECT_EQ(below, 1);
    // The pointer still rests where the buttons are, but an inactive canvas takes its whole
    // content out of the hit test.
    EXPECT_FALSE(ui->IsPointerOverUI());
}

TEST_F(UiFixture, HigherSortingOrderCanvasIsOnTop) {
    GameObject& front = MakeCanvas("front", 5);
    GameObject& back = MakeCanvas("back", 0);  // made later, but sorted below
    int frontClicks = 0, backClicks = 0;
    MakeButton("f", front, {0, 0}, {200, 200}, &frontClicks);
    MakeButton("b", back, {0, 0}, {200, 200}, &backClicks);
    Click(Screen({0, 0}));
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);
}

TEST_F(UiFixture, PressedTintShowsOnlyWhileHeldOverTheButton) {
    GameObject& canvas = MakeCanvas();
    Button& b = MakeButton("b", canvas, {0, 0}, {200, 100}, nullptr);
    ColorBlock colors;
    // Without a fade the tint is at its final value within the frame, so it can be compared
    // exactly.
    colors.fadeDuration = 0.0f;
    b.SetColors(colors);
    Graphic* g = b.TargetGraphic();
    script->Press(Screen({0, 0})).NextFrame().Move(Screen({500, 0})).NextFrame().Release();
    host.RunFrame();
    EXPECT_EQ(g->StateTint(), colors.pressed);
    host.RunFrame();
    // The pointer is still down in this frame but has left the button, and that alone brings back
    // the normal tint.
    EXPECT_EQ(g->StateTint(), colors.normal);
    b.SetInteractable(false);
    host.RunFrame();
    EXPECT_EQ(g->StateTint(), colors.disabled);
}

TEST_F(UiFixture, PointerOverUiSeesRaycastTargetsOnly) {
    GameObject& canvas = MakeCanvas();
    Image& panel = MakeImage("panel", canvas, {0, 0}, {200, 200});
    script->Hover(Screen({0, 0})).NextFrame().Hover(Screen({300, 0}));
    host.RunFrame();
    EXPECT_TRUE(ui->IsPointerOverUI());
    host.RunFrame();
    EXPECT_FALSE(ui->IsPointerOverUI());

    panel.SetRaycastTarget(false);
    // Asking about a given point needs no scripted pointer and no frame, so the changed flag shows
    // at once.
    EXPECT_FALSE(ui->IsPointerOverUI(Screen({0, 0})));
    panel.SetRaycastTarget(true);
    // The panel is a raycast target again, so it is the group that hides it from the pointer here.
    canvas.AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
    EXPECT_FALSE(ui->IsPointerOverUI(Screen({0, 0})));
    EXPECT_TRUE(ui->RaycastAll(Screen({0, 0})).empty());
}

TEST_F(UiFixture, ClickHandlerMayDestroyItsButton) {
    GameObject& canvas = MakeCanvas();
    Button& b = MakeButton("b", canvas, {0, 0}, {200, 100}, nullptr);
    int clicks = 0;
    auto sub = b.OnClick.Subscribe([&] {
        ++clicks;
        // The button goes away while its own click is being delivered. The second click at the
        // same place must find nothing, or the count would reach 2.
        scene.Destroy(b.GetGameObject());
    });
    Click(Screen({0, 0}));
    Click(Screen({0, 0}));
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine::ui::test
