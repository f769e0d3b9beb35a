/*
 * Keeps a queue of frames, each a list of events, whose front is what the next Poll hands over.
 * The scripting calls add events through Queue at cursor, the distance from the front to the frame
 * being scripted, and Poll shortens both together. The maps of fingers and the key flags describe
 * where the script has got to, not what has been polled; SetPointer and SetKey compare against
 * them to decide which event, if any, to queue.
 */
#include "engine/input/ScriptedInputSource.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace engine {

void ScriptedInputSource::Poll(std::vector<InputEvent>& out) {
    if (frames.empty()) return;
    for (InputEvent& e : frames.front()) out.push_back(std::move(e));
    frames.pop_front();
    // The front frame is gone, so the cursor moves one closer to stay on the same frame. At 0 it
    // stays, and scripting goes on in the new next frame.
    if (cursor > 0) --cursor;
}

void ScriptedInputSource::Queue(InputEvent event, std::size_t offset) {
    std::size_t frame = cursor + offset;
    // With cursor 2, offset 1 and two frames queued, the queue grows to four and the event lands
    // in the last.
    if (frames.size() <= frame) frames.resize(frame + 1);
    frames[frame].push_back(std::move(event));
}

ScriptedInputSource& ScriptedInputSource::Press(Vec2 position, int touchId) {
    fingersDown[touchId] = position;
    lastPosition[touchId] = position;
    Queue(InputEvent::Pointer(InputEventType::PointerDown, touchId, position));
    return *this;
}

ScriptedInputSource& ScriptedInputSource::Move(Vec2 position, int touchId) {
    lastPosition[touchId] = position;
    // Assigning without this check would create an entry and so mark a lifted finger as down.
    if (fingersDown.count(touchId)) fingersDown[touchId] = position;
    Queue(InputEvent::Pointer(InputEventType::PointerMove, touchId, position));
    return *this;
}

ScriptedInputSource& ScriptedInputSource::Release(int touchId) {
    return Release(lastPosition[touchId], touchId);
}

ScriptedInputSource& ScriptedInputSource::Release(Vec2 position, int touchId) {
    fingersDown.erase(touchId);
    lastPosition[touchId] = position;
    Queue(InputEvent::Pointer(InputEventType::PointerUp, touchId, position));
    return *this;
}

ScriptedInputSource& ScriptedInputSource::Cancel(int touchId) {
    fingersDown.erase(touchId);
    Queue(InputEvent::Pointer(InputEventType::PointerCancel, touchId, lastPosition[touchId]));
    return *this;
}

ScriptedInputSource& ScriptedInputSource::Tap(Vec2 position, int touchId) {
    Press(position, touchId);
    // The finger counts as up at once, although its lift is queued one frame later.
    fingersDown.erase(touchId);
    Queue(InputEvent::Pointer(InputEventType::PointerUp, touchId, position), 1);
    return *this;
}

ScriptedInputSource& ScriptedInputSource::Hover(Vec2 position) {
    lastPosition[0] = position;
    Queue(InputEvent::Pointer(InputEventType::Hover, 0, position));
    return *this;
}

ScriptedInputSource& ScriptedInputSource::KeyDown(Key key) {
    // Rejects values that would index outside keysDown. Key::Unknown itself passes here, unlike in
    // SetKey.
    if (key < Key::Unknown || key >= Key::Count) return *this;
    keysDown[static_cast<std::size_t>(key)] = true;
    Queue(InputEvent::ForKey(InputEventType::KeyDown, key));
    return *this;
}

ScriptedInputSource& ScriptedInputSource::KeyUp(Key key) {
    if (key < Key::Unknown || key >= Key::Count) return *this;
    keysDown[static_cast<std::size_t>(key)] = false;
    Queue(InputEvent::ForKey(InputEventType::KeyUp, key));
    return *this;
}

// Leaves keysDown alone, so SetKey does not see this key as held.
ScriptedInputSource& ScriptedInputSource::PressKey(Key key) {
    Queue(InputEvent::ForKey(InputEventType::KeyDown, key));
    Queue(InputEvent::ForKey(InputEventType::KeyUp, key), 1);
    return *this;
}

ScriptedInputSource& ScriptedInputSource::PadDown(PadButton button) {
    Queue(InputEvent::ForPadButton(InputEventType::PadButtonDown, button));
    return *this;
}

ScriptedInputSource& ScriptedInputSource::PadUp(PadButton button) {
    Queue(InputEvent::ForPadButton(InputEventType::PadButtonUp, button));
    return *this;
}

ScriptedInputSource& ScriptedInputSource::PressPad(PadButton button) {
    Queue(InputEvent::ForPadButton(InputEventType::PadButtonDown, button));
    Queue(InputEvent::ForPadButton(InputEventType::PadButtonUp, button), 1);
    return *this;
}

ScriptedInputSource& ScriptedInputSource::PadAxisTo(PadAxis axis, float value) {
    // 0.5 becomes 16383.5 steps, rounds to 16384 and is sent as about 0.500015. Values beyond -1
    // and 1 are clamped first.
    float steps = std::round(std::clamp(value, -1.0f, 1.0f) * 32767.0f);
    Queue(InputEvent::ForPadAxis(axis, steps * kPadAxisStep));
    return *this;
}

ScriptedInputSource& ScriptedInputSource::Type(std::string_view text) {
    Queue(InputEvent::ForText(std::string(text)));
    return *this;
}

ScriptedInputSource& ScriptedInputSource::Quit() {
    Queue(InputEvent::Of(InputEventType::Quit));
    return *this;
}

ScriptedInputSource& ScriptedInputSource::Focus(bool focused) {
    Queue(InputEvent::Of(focused ? InputEventType::FocusGained : InputEventType::FocusLost));
    return *this;
}

ScriptedInputSource& ScriptedInputSource::Pause(bool paused) {
    Queue(InputEvent::Of(paused ? InputEventType::Paused : InputEventType::Resumed));
    return *this;
}

ScriptedInputSource& ScriptedInputSource::NextFrame(int count) {
    if (count > 0) cursor += static_cast<std::size_t>(count);
    // Keeps the queue at least as long as the cursor, so skipped frames use up polls even with no
    // event in them. A zero or negative count changes nothing.
    if (frames.size() < cursor) frames.resize(cursor);
    return *this;
}

// Queues at most one event. A change between up and down wins and carries the new position;
// otherwise a changed position sends a move, or, with the finger up, a hover for touch 0 only.
void ScriptedInputSource::SetPointer(Vec2 position, bool down, int touchId) {
    auto it = fingersDown.find(touchId);
    bool isDown = it != fingersDown.end();
    if (down && !isDown) {
        Press(position, touchId);
    } else if (!down && isDown) {
        Release(position, touchId);
    } else if (down && it->second != position) {
        Move(position, touchId);
    } else if (!down && lastPosition[touchId] != position && touchId == 0) {
        Hover(position);
    }
}

void ScriptedInputSource::SetKey(Key key, bool down) {
    if (key <= Key::Unknown || key >= Key::Count) return;
    if (keysDown[static_cast<std::size_t>(key)] == down) return;
    if (down) {
        KeyDown(key);
    } else {
        KeyUp(key);
    }
}

}  // namespace engine
