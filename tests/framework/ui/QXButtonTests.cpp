/*
 * Plays scripted touches to a QXButton in a headless host and checks the frames in which its down
 * and up events are raised, whether it ends up held, and which points count as inside it. The
 * fixture builds one button and logs the frame number of each event; the parameterised test feeds
 * it a list of steps and compares the logs. Input queued on the script before a frame runs is seen
 * in that frame, so a step for frame n is queued after n - 1 frames have run. The last test builds
 * its own scene, since it needs an object without an engine Button.
 */
#include "framework/ui/QXButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace Vellum::UI {
namespace {

using engine::Vec2;

// A 200 × 100 button centred at (500, 500) in screen pixels.
class QXButtonTest : public ::testing::Test {
protected:
    QXButtonTest() {
        auto source = std::make_unique<engine::ScriptedInputSource>();
        // The raw pointer has to be taken before the move below: the input system then owns the
        // source, and the tests keep steering it through this pointer while the host lives.
        script = source.get();
        host.GetScene().AddSystem<engine::InputSystem>(std::move(source));
        auto& object = host.GetScene().CreateObject("hold");
        object.GetTransform().SetPosition({500, 500, 0});
        // With the position above, the button covers x from 400 to 600 and y from 450 to 550.
        object.AddComponent<engine::ui::RectTransform>().SetSizeDelta({200, 100});
        button = &object.AddComponent<engine::ui::Button>();
        qx = &object.AddComponent<QXButton>();
        qx->OnButtonDown.Subscribe([this](QXButton&) { downs.push_back(Frame()); });
        qx->OnButtonUp.Subscribe([this](QXButton&) { ups.push_back(Frame()); });
    }
    long Frame() { return host.Clock().FrameCount(); }

    engine::Host host;
    engine::ScriptedInputSource* script = nullptr;
    engine::ui::Button* button = nullptr;
    QXButton* qx = nullptr;
    // One entry per event, holding the number of the frame that raised it, counted from 1. An
    // event raised twice in a frame would show as a repeated number.
    std::vector<long> downs;
    std::vector<long> ups;
};

/// One scripted thing happening in a frame.
struct Step {
    // The first four kinds go through the input script; LOCK and UNLOCK act on the button
    // directly, between frames.
    enum Kind { PRESS, MOVE, RELEASE, CANCEL, LOCK, UNLOCK } kind;
    // Frames must not decrease within a list: the player only runs forward, so a step with an
    // earlier number would be applied late, at the current frame.
    int frame;
    // CANCEL uses only the finger, and LOCK and UNLOCK use neither the position nor the finger.
    Vec2 at{};
    int finger = 0;
};

struct TouchCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    std::string name;
    std::vector<Step> steps;
    std::vector<long> downs;
    std::vector<long> ups;
    // Expected IsDown() once the three closing frames have run.
    bool downAtEnd;
};

class TouchSequenceTest : public QXButtonTest, public ::testing::WithParamInterface<TouchCase> {};

// Offset (20, -20) from the button's centre, well within its half size of 100 by 50; the other
// point lies far outside.
constexpr Vec2 kInside{520, 480};
constexpr Vec2 kElsewhere{50, 50};

TEST_P(TouchSequenceTest, RaisesDownAndUpOnlyForTheFingerThatPressed) {
    const TouchCase& c = GetParam();
    // The number of the next frame to run, not of the last one that ran.
    int frame = 1;
    for (const Step& step : c.steps) {
        // Script frame by frame; interactable changes happen between frames, before `frame`.
        while (frame < step.frame) {
            // Steps that share a frame skip this loop and are applied together. With PRESS at 1
            // and LOCK and RELEASE at 2, one frame runs after the press, then the lock and the
            // release are both in place before frame 2.
            host.RunFrame();
            ++frame;
        }
        switch (step.kind) {
            case Step::PRESS:
                script->Press(step.at, step.finger);
                break;
            case Step::MOVE:
                script->Move(step.at, step.finger);
                break;
            case Step::RELEASE:
                script->Release(step.at, step.finger);
                break;
            case Step::CANCEL:
                script->Cancel(step.finger);
                break;
            case Step::LOCK:
                qx->SetInteractable(false);
                break;
            case Step::UNLOCK:
                qx->SetInteractable(true);
                break;
        }
    }
    // The frame of the last step has not run yet when the loop ends. The first of these runs it;
    // the other two would expose a late or repeated event.
    host.RunFrames(3);
    EXPECT_EQ(downs, c.downs);
    EXPECT_EQ(ups, c.ups);
    EXPECT_EQ(qx->IsDown(), c.downAtEnd);
}

// The finger that pressed owns the button: in SecondFingerWhileHeld the release of finger 1 in
// frame 3 raises nothing, and the up comes with finger 0 in frame 5. A lock while held suppresses
// the up, so IsDown() stays true after the release.
INSTANTIATE_TEST_SUITE_P(
    Touches, TouchSequenceTest,
    ::testing::Values(
        TouchCase{"PressInsideReleaseElsewhere",
                  {{Step::PRESS, 1, kInside},
                   {Step::MOVE, 2, kElsewhere},
                   {Step::RELEASE, 3, kElsewhere}},
                  {1},
                  {3},
                  false},
        TouchCase{
            "BeganOutsideEndedInside",
            {{Step::PRESS, 1, kElsewhere}, {Step::MOVE, 2, kInside}, {Step::RELEASE, 3, kInside}},
            {},
            {},
            false},
        TouchCase{"SecondFingerWhileHeld",
                  {{Step::PRESS, 1, kInside, 0},
                   {Step::PRESS, 2, kInside, 1},
                   {Step::RELEASE, 3, kInside, 1},
                   {Step::RELEASE, 5, kInside, 0}},
                  {1},
                  {5},
                  false},
        TouchCase{"SecondFingerPressesAfterTheFirstLeftOutside",
                  {{Step::PRESS, 1, kElsewhere, 0},
                   {Step::PRESS, 2, kInside, 1},
                   {Step::RELEASE, 3, kElsewhere, 0},
                   {Step::RELEASE, 4, kInside, 1}},
                  {2},
                  {4},
                  false},
        TouchCase{"MadeNonInteractableWhileHeld",
                  {{Step::PRESS, 1, kInside}, {Step::LOCK, 2}, {Step::RELEASE, 2, kInside}},
                  {1},
                  {},
                  true},
        TouchCase{"NonInteractablePress",
                  {{Step::LOCK, 1}, {Step::PRESS, 1, kInside}, {Step::RELEASE, 2, kInside}},
                  {},
                  {},
                  false},
        TouchCase{"CancelledTouchReleases",
                  {{Step::PRESS, 1, kInside}, {Step::CANCEL, 3}},
                  {1},
                  {3},
                  false},
        TouchCase{"PressAgainAfterARelease",
                  {{Step::PRESS, 1, kInside},
                   {Step::RELEASE, 2, kInside},
                   {Step::PRESS, 4, kInside},
                   {Step::RELEASE, 6, kElsewhere}},
                  {1, 4},
                  {2, 6},
                  false}),
    [](const auto& info) { return info.param.name; });

// Half the size is 100 by 50, scaled to 150 by 75, and the turn puts the 150 along y. The first
// probe, 140 up, is inside only if both the rotation and the scale are applied: without the turn
// the limit would be 75, without the scale 100.
TEST_F(QXButtonTest, InsideTestFollowsTheButtonsRotationAndScale) {
    auto& t = qx->GetTransform();
    t.SetEulerAngles({0, 0, 90});  // the long side now runs along y
    t.SetLocalScale({1.5f, 1.5f, 1});
    struct Probe {
        Vec2 at;
        bool inside;
    };
    const Probe probes[] = {
        {{500, 640}, true},   // 140 up: inside 1.5 × 100
        {{500, 660}, false},  // past the far end
        {{570, 500}, true},   // 70 across: inside 1.5 × 50
        {{580, 500}, false},
    };
    for (const Probe& p : probes) {
        // All probes share one button, so the log is emptied before each.
        downs.clear();
        // The press falls in the next frame and the release in the one after, so three frames
        // leave the button free for the next probe.
        script->Press(p.at).NextFrame().Release(p.at);
        host.RunFrames(3);
        EXPECT_EQ(!downs.empty(), p.inside) << "at " << p.at.x << ", " << p.at.y;
    }
}

TEST(QXButtonWithoutUiButton, IsNeverInteractableAndIgnoresPresses) {
    engine::Host host;
    auto source = std::make_unique<engine::ScriptedInputSource>();
    auto* script = source.get();
    host.GetScene().AddSystem<engine::InputSystem>(std::move(source));
    auto& object = host.GetScene().CreateObject("bare");
    object.GetTransform().SetPosition({500, 500, 0});
    object.AddComponent<engine::ui::RectTransform>();
    auto& qx = object.AddComponent<QXButton>();
    int raised = 0;
    qx.OnButtonDown.Subscribe([&](QXButton&) { ++raised; });
    // Asking for an interactable button has no effect here: with no engine Button beside it,
    // Interactable() still answers false.
    qx.SetInteractable(true);
    EXPECT_FALSE(qx.Interactable());
    EXPECT_EQ(qx.ButtonUI(), nullptr);
    script->Press({500, 500});
    host.RunFrames(2);
    EXPECT_EQ(raised, 0);
}

}  // namespace
}  // namespace Vellum::UI
