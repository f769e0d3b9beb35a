#pragma once
// The scene's input: once per frame, at the start of the frame, it takes the raw events of its
// source and folds them into what components read during that frame: the primary pointer, the
// touches with their phases, the keys and the typed text, the gamepad's buttons and sticks, and the
// window's quit, focus and pause notices.
//
// Every edge shows for exactly one frame. When a source delivers a press and its release within
// one frame (a quick tap at a low frame rate, a key typed twice), the second half and everything
// after it is kept for the next frame, so no press is ever lost and the state read in a frame is
// always one the player could have been in.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/SceneSystem.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSource.h"
#include "engine/input/Key.h"
#include "engine/input/Pad.h"
#include "engine/input/Touch.h"

namespace engine {

/// The kind of control the player used last: prompts and the focus ring follow it.
enum class InputDevice { Pointer, Keyboard, Gamepad };

class InputSystem : public SceneSystem {
public:
    /// Without a source nothing ever happens (until SetSource).
    InputSystem() = default;
    explicit InputSystem(std::unique_ptr<InputSource> source);
    ~InputSystem() override;

    void SetSource(std::unique_ptr<InputSource> source);
    InputSource* Source() const { return source.get(); }
    /// Hands the source over (to wrap it in another), leaving none.
    std::unique_ptr<InputSource> TakeSource() { return std::move(source); }

    void PollInput() override;

    // Primary pointer: the left mouse button, or the first finger put down while no other
    // pointer press was in progress. Other fingers never move it.

    /// Game-view pixels, origin at the bottom-left, y up. Follows the mouse even with no button
    /// held; keeps its last value when nothing touches the screen.
    Vec2 PointerPosition() const { return pointerPosition; }
    /// Went down this frame.
    bool PointerPressed() const { return pointerPressed; }
    /// Down in this frame, the frame it went down included and the frame it came up excluded.
    bool PointerHeld() const { return pointerHeld; }
    /// Came up this frame, or was cancelled (then PointerCanceled too).
    bool PointerReleased() const { return pointerReleased; }
    bool PointerCanceled() const { return pointerCanceled; }
    /// Finger id of the primary pointer this frame, or -1.
    int PointerId() const { return primaryId; }

    /// Every finger known this frame, in the order they went down; ended and cancelled ones
    /// show for the one frame of their ending.
    const std::vector<Touch>& Touches() const { return touches; }
    int TouchCount() const { return static_cast<int>(touches.size()); }
    const Touch* FindTouch(int fingerId) const;

    /// Went down this frame.
    bool KeyPressed(Key key) const { return Flag(keyPressed, key); }
    /// Down this frame.
    bool KeyHeld(Key key) const { return Flag(keyHeld, key); }
    /// Came up this frame.
    bool KeyReleased(Key key) const { return Flag(keyReleased, key); }
    /// Gamepad button went down this frame / is down / came up (any connected pad).
    bool PadPressed(PadButton button) const { return PadFlag(padPressed, button); }
    bool PadHeld(PadButton button) const { return PadFlag(padHeld, button); }
    bool PadReleased(PadButton button) const { return PadFlag(padReleased, button); }
    /// Latest position of a stick (-1..1) or trigger (0..1); 0 when no pad moved it.
    float PadAxisValue(PadAxis axis) const;

    /// Return, Space or pad A went down this frame: what a tap does on a tap-anywhere screen.
    bool ConfirmPressed() const {
        return KeyPressed(Key::Return) || KeyPressed(Key::Space) || PadPressed(PadButton::A);
    }
    /// Escape or pad B went down this frame.
    bool BackPressed() const { return KeyPressed(Key::Escape) || PadPressed(PadButton::B); }

    /// What the player pressed last: a pointer press, a key, or a pad button or stick push.
    InputDevice LastDevice() const { return lastDevice; }

    /// UTF-8 text typed this frame (empty when none).
    const std::string& TextInput() const { return text; }
    /// Asks the source for text entry (on a phone: the on-screen keyboard).
    void SetTextInputActive(bool active);
    bool TextInputActive() const { return textInputActive; }

    /// The window was asked to close (sticky). The application decides what to do with it.
    bool QuitRequested() const { return quitRequested; }
    bool Focused() const { return focused; }
    /// Frames polled so far.
    long FrameCount() const { return frameCount; }

    /// Raised during PollInput, after the frame's state is in place, in arrival order.
    Event<> OnQuit;
    /// True when the window gained focus; the application forwards it to the host.
    Event<bool> OnFocusChanged;
    /// True when the application went to the background or was minimised.
    Event<bool> OnPauseChanged;

private:
    using KeyFlags = std::array<bool, kKeyCount>;
    using PadFlags = std::array<bool, kPadButtonCount>;
    static bool Flag(const KeyFlags& flags, Key key);
    static bool PadFlag(const PadFlags& flags, PadButton button);

    void BeginFrame();
    /// False when the event must wait for the next frame.
    bool Apply(const InputEvent& event);
    Touch* Find(int fingerId);
    void EndTouch(Touch& touch, Vec2 position, bool canceled);
    void CancelEverything();

    std::unique_ptr<InputSource> source;
    std::vector<InputEvent> incoming;
    std::vector<InputEvent> deferred;
    std::vector<InputEventType> notices;

    Vec2 pointerPosition;
    bool pointerPressed = false;
    bool pointerHeld = false;
    bool pointerReleased = false;
    bool pointerCanceled = false;
    int primaryId = -1;
    std::vector<Touch> touches;

    KeyFlags keyPressed{};
    KeyFlags keyHeld{};
    KeyFlags keyReleased{};
    PadFlags padPressed{};
    PadFlags padHeld{};
    PadFlags padReleased{};
    std::array<float, kPadAxisCount> padAxes{};
    InputDevice lastDevice = InputDevice::Pointer;
    std::string text;
    bool textInputActive = false;

    bool quitRequested = false;
    bool focused = true;
    long frameCount = 0;
};

}  // namespace engine
