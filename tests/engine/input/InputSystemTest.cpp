/*
 * Queues input events on a scripted source, steps a host frame by frame and checks what the input
 * system reports after each step. The fixture gives the source to the system and keeps a plain
 * pointer to it, so a test first writes its script, with NextFrame marking the frame borders, and
 * then runs the host up to the state it wants to see. Pressed and released edges last one frame,
 * so one RunFrame more or less shifts the expectations that follow. Edges of the same button or
 * key that fall into one script frame are spread over later frames, which is why some tests run
 * more frames than they script.
 */
#include "engine/input/InputSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Host.h"
#include "engine/input/ScriptedInputSource.h"

namespace engine::test {
namespace {

/// A host whose scene reads a scripted source, as headless runs do.
class InputFixture : public ::testing::Test {
protected:
    // The plain pointer has to be taken before std::move empties the unique_ptr. From then on the
    // input system owns the source, so script is valid only while the host's scene keeps that
    // system.
    InputFixture() {
        auto owned = std::make_unique<ScriptedInputSource>();
        script = owned.get();
        input = &host.GetScene().AddSystem<InputSystem>(std::move(owned));
    }

    // Uses EXPECT rather than ASSERT because the function returns a value. A missing finger is
    // reported as a failure and the fallback phase only avoids reading through null, so a test
    // that expects Canceled still fails when the touch is absent.
    TouchPhase PhaseOf(int fingerId) const {
        const Touch* t = input->FindTouch(fingerId);
        EXPECT_NE(t, nullptr) << "finger " << fingerId;
        return t ? t->phase : TouchPhase::Canceled;
    }

    Host host;
    ScriptedInputSource* script = nullptr;
    InputSystem* input = nullptr;
};

TEST_F(InputFixture, TouchGoesThroughItsPhasesFrameByFrame) {
    // Frame 1 holds the press, frame 2 nothing, frame 3 the move and frame 4 the release. The two
    // NextFrame calls in a row make the empty frame that must show as Stationary.
    script->Press({100, 200}).NextFrame().NextFrame().Move({130, 160}).NextFrame().Release();

    host.RunFrame();
    ASSERT_EQ(input->TouchCount(), 1);
    EXPECT_EQ(PhaseOf(0), TouchPhase::Began);
    EXPECT_EQ(input->Touches()[0].position, Vec2(100, 200));

    host.RunFrame();
    EXPECT_EQ(PhaseOf(0), TouchPhase::Stationary);
    EXPECT_EQ(input->Touches()[0].deltaPosition, Vec2(0, 0));

    host.RunFrame();
    EXPECT_EQ(PhaseOf(0), TouchPhase::Moved);
    // The delta is taken against the previous frame's position: 130 - 100 = 30 and 160 - 200 =
    // -40. The start position stays at the press point.
    EXPECT_EQ(input->Touches()[0].deltaPosition, Vec2(30, -40));
    EXPECT_EQ(input->Touches()[0].startPosition, Vec2(100, 200));

    host.RunFrame();
    EXPECT_EQ(PhaseOf(0), TouchPhase::Ended);

    host.RunFrame();
    EXPECT_EQ(input->TouchCount(), 0) << "an ended touch shows for one frame only";
}

TEST_F(InputFixture, PointerEdgesShowForExactlyOneFrame) {
    // The release brings a position of its own, {18, 30}. The pointer takes it in frame 3 and
    // still reports it in frame 4, when no touch is left.
    script->Press({10, 20}).NextFrame().Move({15, 25}).NextFrame().Release({18, 30});
    struct Frame {
        bool pressed, held, released;
        Vec2 position;
    };
    const std::vector<Frame> expected = {
        {true, true, false, {10, 20}},
        {false, true, false, {15, 25}},
        {false, false, true, {18, 30}},
        {false, false, false, {18, 30}},
    };
    // The fourth row lies one frame past the end of the script and proves that the release edge
    // goes away by itself. The trace adds the frame number to a failure of any check below it.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        host.RunFrame();
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        EXPECT_EQ(input->PointerPressed(), expected[i].pressed);
        EXPECT_EQ(input->PointerHeld(), expected[i].held);
        EXPECT_EQ(input->PointerReleased(), expected[i].released);
        EXPECT_EQ(input->PointerPosition(), expected[i].position);
        EXPECT_FALSE(input->PointerCanceled());
    }
}

TEST_F(InputFixture, PressAndReleaseInOneFrameAreSpreadOverTwoFrames) {
    // All four events belong to script frame 1. They come out one edge at a time: first press in
    // frame 1, its release in frame 2, second press in frame 3, its release in frame 4.
    script->Press({5, 5}).Release().Press({50, 50}).Release();
    host.RunFrame();
    EXPECT_TRUE(input->PointerPressed());
    EXPECT_TRUE(input->PointerHeld());
    EXPECT_FALSE(input->PointerReleased());
    host.RunFrame();
    EXPECT_TRUE(input->PointerReleased()) << "the release waited a frame";
    EXPECT_FALSE(input->PointerPressed()) << "the second press must not share the release frame";
    host.RunFrame();
    EXPECT_TRUE(input->PointerPressed());
    EXPECT_EQ(input->PointerPosition(), Vec2(50, 50));
    host.RunFrame();
    EXPECT_TRUE(input->PointerReleased());
}

TEST_F(InputFixture, OnlyTheFirstFingerDrivesThePrimaryPointer) {
    // Finger 0 goes down in frame 1, finger 1 goes down in frame 2 and moves in frame 3, finger 0
    // lifts in frame 4 and goes down again in frame 5.
    script->Press({10, 10}, 0).NextFrame().Press({300, 300}, 1).NextFrame().Move({310, 320}, 1);
    script->NextFrame().Release(0).NextFrame().Press({40, 40}, 0);

    host.RunFrame();
    EXPECT_EQ(input->PointerId(), 0);
    host.RunFrame();
    EXPECT_EQ(input->TouchCount(), 2);
    EXPECT_EQ(input->PointerId(), 0);
    EXPECT_FALSE(input->PointerPressed()) << "a second finger is not a new press";
    host.RunFrame();
    EXPECT_EQ(PhaseOf(1), TouchPhase::Moved);
    EXPECT_EQ(PhaseOf(0), TouchPhase::Stationary);
    EXPECT_EQ(input->PointerPosition(), Vec2(10, 10)) << "the second finger never moves it";
    host.RunFrame();
    EXPECT_TRUE(input->PointerReleased());
    host.RunFrame();
    EXPECT_EQ(input->PointerId(), 0) << "a finger put down while no press is running takes over";
    EXPECT_TRUE(input->PointerPressed());
    // Finger 1 has been down since frame 2, while finger 0 began a new touch in frame 5, so the
    // higher id comes first. Code that reads Touches() must not take the index for the finger id.
    EXPECT_EQ(input->Touches().front().fingerId, 1) << "touches stay in the order they went down";
}

TEST_F(InputFixture, HoverMovesThePointerOnlyWhileNothingIsDown) {
    // The second hover follows the press within the same frame, so the pointer must stay at {20,
    // 20} and not jump to {99, 99}.
    script->Hover({7, 8}).NextFrame().Press({20, 20}).Hover({99, 99});
    host.RunFrame();
    EXPECT_EQ(input->PointerPosition(), Vec2(7, 8));
    EXPECT_FALSE(input->PointerHeld());
    host.RunFrame();
    EXPECT_EQ(input->PointerPosition(), Vec2(20, 20));
}

TEST_F(InputFixture, KeysHaveEdgesAndTextIsPerFrame) {
    // The two Type calls share a frame, so their texts are joined in order; \xC3\xA9 is one
    // character of two UTF-8 bytes. Frame 2 is empty and shows that text does not carry over while
    // the key stays held.
    script->KeyDown(Key::Tab).Type("ab").Type("\xC3\xA9").NextFrame().NextFrame().KeyUp(Key::Tab);
    host.RunFrame();
    EXPECT_TRUE(input->KeyPressed(Key::Tab));
    EXPECT_TRUE(input->KeyHeld(Key::Tab));
    EXPECT_FALSE(input->KeyPressed(Key::Return));
    EXPECT_EQ(input->TextInput(), "ab\xC3\xA9");
    host.RunFrame();
    EXPECT_FALSE(input->KeyPressed(Key::Tab));
    EXPECT_TRUE(input->KeyHeld(Key::Tab));
    EXPECT_EQ(input->TextInput(), "");
    host.RunFrame();
    EXPECT_TRUE(input->KeyReleased(Key::Tab));
    EXPECT_FALSE(input->KeyHeld(Key::Tab));
}

TEST_F(InputFixture, AKeyTappedTwiceInOneFrameCountsTwice) {
    script->PressKey(Key::Up).NextFrame().PressKey(Key::Up);  // frame 2 holds up, down and up
    int presses = 0;
    // The presses show in frames 1 and 3 and the releases in frames 2 and 4, because a press and a
    // release of one key never share a frame. The fifth frame is idle and would reveal an extra
    // press.
    for (int i = 0; i < 5; ++i) {
        host.RunFrame();
        presses += input->KeyPressed(Key::Up) ? 1 : 0;
        EXPECT_FALSE(input->KeyPressed(Key::Up) && input->KeyReleased(Key::Up));
    }
    EXPECT_EQ(presses, 2);
    EXPECT_FALSE(input->KeyHeld(Key::Up));
}

TEST_F(InputFixture, UnknownKeysAreIgnored) {
    // Three values that stand for no usable key, one of them negative. The frame has to get
    // through them without any key state appearing; the negative one is only fed in, not queried.
    script->KeyDown(Key::Unknown).KeyDown(Key::Count).KeyDown(static_cast<Key>(-3));
    host.RunFrame();
    EXPECT_FALSE(input->KeyPressed(Key::Unknown));
    EXPECT_FALSE(input->KeyHeld(Key::Count));
}

TEST_F(InputFixture, LosingFocusCancelsTouchesAndReleasesKeys) {
    std::vector<bool> focusNotices;
    auto sub = input->OnFocusChanged.Subscribe([&](bool f) { focusNotices.push_back(f); });
    // Frame 1 holds the press and the key, frame 2 reports the focus loss twice, and frame 3
    // brings the late release, the key up and the focus back. The doubled loss must still give a
    // single notice.
    script->Press({1, 1}).KeyDown(Key::A).NextFrame().Focus(false).Focus(false);
    script->NextFrame().Release().KeyUp(Key::A).Focus(true);

    host.RunFrame();
    host.RunFrame();
    EXPECT_FALSE(input->Focused());
    EXPECT_EQ(PhaseOf(0), TouchPhase::Canceled);
    EXPECT_TRUE(input->PointerReleased());
    EXPECT_TRUE(input->PointerCanceled());
    EXPECT_TRUE(input->KeyReleased(Key::A));
    host.RunFrame();
    EXPECT_FALSE(input->PointerReleased()) << "the late release of a cancelled press is dropped";
    EXPECT_FALSE(input->KeyReleased(Key::A));
    EXPECT_EQ(focusNotices, (std::vector<bool>{false, true})) << "one notice per change";
}

TEST_F(InputFixture, FocusLostInThePressFrameWaitsSoThePressIsSeen) {
    // Losing focus cancels a running press. Applied at once it would hide this press completely,
    // so the loss is held back: frame 1 shows the press with focus still on, frame 2 the cancel.
    script->Press({1, 1}).Focus(false);
    host.RunFrame();
    EXPECT_TRUE(input->PointerPressed());
    EXPECT_TRUE(input->Focused());
    host.RunFrame();
    EXPECT_TRUE(input->PointerCanceled());
    EXPECT_FALSE(input->Focused());
}

TEST_F(InputFixture, QuitIsStickyAndAnnouncedOnce) {
    int quits = 0;
    auto sub = input->OnQuit.Subscribe([&] {
        ++quits;
        host.RequestQuit();
    });
    // NextFrame(2) moves the script from frame 1 to frame 3. The handler asks the host to quit
    // there, so Run(10) ends with a frame count of 3 instead of 10.
    script->NextFrame(2).Quit();
    host.Run(10);
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(input->QuitRequested());
    EXPECT_EQ(host.Clock().FrameCount(), 3);
}

TEST_F(InputFixture, ComponentsReadTheFrameStateInTheirUpdate) {
    struct Reader : Component {
        std::vector<bool> pressed;
        void Update() override {
            // The expected {false, true, false} holds only if the input is polled before
            // components update in the same frame; polled afterwards, the press of frame 2 would
            // be read a frame late.
            pressed.push_back(GetScene().GetSystem<InputSystem>()->PointerPressed());
        }
    };
    auto& reader = host.GetScene().CreateObject("reader").AddComponent<Reader>();
    script->NextFrame().Press({0, 0});
    host.RunFrames(3);
    EXPECT_EQ(reader.pressed, (std::vector<bool>{false, true, false}));
}

TEST_F(InputFixture, TextInputRequestReachesTheSource) {
    // No frame runs between the request and the check, so the system has to pass it on directly.
    input->SetTextInputActive(true);
    EXPECT_TRUE(script->TextInputActive());
    input->SetTextInputActive(false);
    EXPECT_FALSE(script->TextInputActive());
}

TEST(InputSystemWithoutSource, RunsFramesQuietly) {
    Host host;
    // Without a source there is nothing to poll, yet the system must go on counting frames.
    auto& input = host.GetScene().AddSystem<InputSystem>();
    host.RunFrames(3);
    EXPECT_EQ(input.FrameCount(), 3);
    EXPECT_FALSE(input.PointerHeld());
    EXPECT_EQ(input.TouchCount(), 0);
}


TEST_F(InputFixture, PadButtonsHaveOneFrameEdgesAndSticksKeepTheirLastPosition) {
    // Axis motions are values, not edges, so both apply in frame 1 and -0.75 replaces 0.2. The up
    // and down of frame 2 are edges of one button, so the down moves on to frame 3, for which
    // nothing is scripted.
    script->PadDown(PadButton::A).PadAxisTo(PadAxis::LeftX, 0.2f).PadAxisTo(PadAxis::LeftX, -0.75f);
    script->NextFrame().PadUp(PadButton::A).PadDown(PadButton::A);

    host.RunFrame();
    EXPECT_TRUE(input->PadPressed(PadButton::A));
    EXPECT_TRUE(input->PadHeld(PadButton::A));
    EXPECT_NEAR(input->PadAxisValue(PadAxis::LeftX), -0.75f, 1e-4f) << "the last motion wins";
    EXPECT_EQ(input->PadAxisValue(PadAxis::RightY), 0.0f);

    host.RunFrame();
    EXPECT_TRUE(input->PadReleased(PadButton::A));
    EXPECT_FALSE(input->PadPressed(PadButton::A)) << "the second press waits for the next frame";
    EXPECT_NEAR(input->PadAxisValue(PadAxis::LeftX), -0.75f, 1e-4f);

    host.RunFrame();
    EXPECT_TRUE(input->PadPressed(PadButton::A));
}

TEST_F(InputFixture, LastDeviceFollowsTheFirstInputOfEachKind) {
    // Read before any frame has run, this is the starting value.
    EXPECT_EQ(input->LastDevice(), InputDevice::Pointer);
    script->KeyDown(Key::Left);
    // A stick value of 0.3 leaves the keyboard as the last device and 0.9 switches to the gamepad,
    // so the limit lies somewhere between them. That is why Keyboard stands twice in the expected
    // list.
    script->NextFrame().PadAxisTo(PadAxis::LeftY, 0.3f);
    script->NextFrame().PadAxisTo(PadAxis::LeftY, 0.9f);
    script->NextFrame().Press({10, 10});
    script->NextFrame().PressPad(PadButton::Start);

    const InputDevice expected[] = {InputDevice::Keyboard, InputDevice::Keyboard,
                                    InputDevice::Gamepad, InputDevice::Pointer,
                                    InputDevice::Gamepad};
    for (InputDevice device : expected) {
        host.RunFrame();
        EXPECT_EQ(input->LastDevice(), device) << "frame " << input->FrameCount()
                                               << " (a light stick touch is not a pick-up)";
    }
}

TEST_F(InputFixture, LosingFocusReleasesHeldPadButtons) {
    // The script has no PadUp, so the release seen in frame 3 can come only from the focus loss.
    script->PadDown(PadButton::X).NextFrame().NextFrame().Focus(false);
    host.RunFrame();
    host.RunFrame();
    EXPECT_TRUE(input->PadHeld(PadButton::X));
    host.RunFrame();
    EXPECT_FALSE(input->PadHeld(PadButton::X));
    EXPECT_TRUE(input->PadReleased(PadButton::X));
}

}  // namespace
}  // namespace engine::test
