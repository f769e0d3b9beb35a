#pragma once
// An input source driven by code: tests, headless runs and the game's bot script what the player
// does, frame by frame. Calls queue events into the frame being scripted, which starts as the
// next frame the host runs; NextFrame() moves scripting on by one frame. Each Poll hands over one
// frame's events, so a script plays out at exactly the frames it was written for.

#include <deque>
#include <map>
#include <string_view>
#include <vector>

#include "engine/input/InputSource.h"

namespace engine {

class ScriptedInputSource : public InputSource {
public:
    void Poll(std::vector<InputEvent>& out) override;
    void SetTextInputActive(bool active) override { textInputActive = active; }

    /// Puts a finger (touchId 0: the mouse) down, at game-view pixels (origin bottom-left).
    ScriptedInputSource& Press(Vec2 position, int touchId = 0);
    ScriptedInputSource& Move(Vec2 position, int touchId = 0);
    /// Lifts the finger where it last was.
    ScriptedInputSource& Release(int touchId = 0);
    ScriptedInputSource& Release(Vec2 position, int touchId = 0);
    ScriptedInputSource& Cancel(int touchId = 0);
    /// Press in the frame being scripted, release at the same place in the frame after it.
    ScriptedInputSource& Tap(Vec2 position, int touchId = 0);
    /// Mouse movement with no button held.
    ScriptedInputSource& Hover(Vec2 position);

    ScriptedInputSource& KeyDown(Key key);
    ScriptedInputSource& KeyUp(Key key);
    /// Key down in the frame being scripted, up in the frame after it.
    ScriptedInputSource& PressKey(Key key);
    ScriptedInputSource& PadDown(PadButton button);
    ScriptedInputSource& PadUp(PadButton button);
    /// Pad button down in the frame being scripted, up in the frame after it.
    ScriptedInputSource& PressPad(PadButton button);
    /// Moves a stick or trigger; the value is rounded to the device's 16-bit steps.
    ScriptedInputSource& PadAxisTo(PadAxis axis, float value);

    /// UTF-8 text, as one text-input event.
    ScriptedInputSource& Type(std::string_view text);

    ScriptedInputSource& Quit();
    ScriptedInputSource& Focus(bool focused);
    ScriptedInputSource& Pause(bool paused);

    /// Further calls script the frame `count` frames later.
    ScriptedInputSource& NextFrame(int count = 1);

    /// Makes the frame being scripted end with the finger at `position`, down or up, queueing
    /// only the events that differ from what the script already sent.
    void SetPointer(Vec2 position, bool down, int touchId = 0);
    /// Makes the frame being scripted end with the key down or up.
    void SetKey(Key key, bool down);

    /// Frames with scripted events still to be polled (the empty frames between them count).
    std::size_t PendingFrames() const { return frames.size(); }
    bool TextInputActive() const { return textInputActive; }

private:
    void Queue(InputEvent event, std::size_t offset = 0);

    std::deque<std::vector<InputEvent>> frames;
    std::size_t cursor = 0;
    std::map<int, Vec2> fingersDown;
    std::map<int, Vec2> lastPosition;
    std::vector<bool> keysDown = std::vector<bool>(kKeyCount, false);
    bool textInputActive = false;
};

}  // namespace engine
