/*
 * Folds a queue of raw events into one frame's input state. PollInput first clears the previous
 * frame's edges, then applies the events held over from that frame, followed by what the source
 * now reports. Apply returns false for an event that would overwrite an edge already shown in this
 * frame; that event and those behind it wait in deferred, so arrival order is kept. Notices are
 * collected along the way and raised last.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {
// An ended touch stays in the list until the next BeginFrame, so finding a finger there does not
// prove it is down; callers test this too.
bool IsOver(const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
}
// Unknown and Count are both excluded, so a key that passes can index the flag arrays directly.
bool ValidKey(Key key) {
    return key > Key::Unknown && key < Key::Count;
}
bool ValidPadButton(PadButton button) {
    return button >= PadButton::A && button < PadButton::Count;
}
// A stick pushed this far counts as the player picking up the pad.
constexpr float kPadWakeThreshold = 0.5f;
}  // namespace

InputSystem::InputSystem(std::unique_ptr<InputSource> source) {
    SetSource(std::move(source));
}

InputSystem::~InputSystem() = default;

// A new source is told the current text entry state at once, because the setting may have been
// made under an earlier source or with none.
void InputSystem::SetSource(std::unique_ptr<InputSource> value) {
    source = std::move(value);
    if (source) source->SetTextInputActive(textInputActive);
}

void InputSystem::SetTextInputActive(bool active) {
    textInputActive = active;
    if (source) source->SetTextInputActive(active);
}

// Unknown and out-of-range keys read as not set instead of indexing the array.
bool InputSystem::Flag(const KeyFlags& flags, Key key) {
    return ValidKey(key) && flags[static_cast<std::size_t>(key)];
}

bool InputSystem::PadFlag(const PadFlags& flags, PadButton button) {
    return ValidPadButton(button) && flags[static_cast<std::size_t>(button)];
}

float InputSystem::PadAxisValue(PadAxis axis) const {
    int i = static_cast<int>(axis);
    return i >= 0 && i < kPadAxisCount ? padAxes[static_cast<std::size_t>(i)] : 0.0f;
}

const Touch* InputSystem::FindTouch(int fingerId) const {
    for (const Touch& t : touches) {
        if (t.fingerId == fingerId) return &t;
    }
    return nullptr;
}

// The pointer goes into touches, so it holds only until a touch is added or erased.
Touch* InputSystem::Find(int fingerId) {
    for (Touch& t : touches) {
        if (t.fingerId == fingerId) return &t;
    }
    return nullptr;
}

void InputSystem::BeginFrame() {
    ++frameCount;
    touches.erase(std::remove_if(touches.begin(), touches.end(), IsOver), touches.end());
    // A touch that began last frame becomes Stationary here, which is what lets its held-over
    // release through in Apply.
    for (Touch& t : touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    // Runs after the erase, so the primary id outlives its touch's last frame and is then freed.
    // Fingers still down do not inherit it; only a new PointerDown claims it.
    if (primaryId >= 0 && !Find(primaryId)) primaryId = -1;
    pointerPressed = false;
    pointerReleased = false;
    pointerCanceled = false;
    keyPressed.fill(false);
    keyReleased.fill(false);
    padPressed.fill(false);
    padReleased.fill(false);
    text.clear();
    notices.clear();
}

void InputSystem::PollInput() {
    BeginFrame();
    // Emptied before the swap so that deferred ends up empty; otherwise last frame's events would
    // be replayed. Poll appends, so the held-over events stay in front.
    incoming.clear();
    std::swap(incoming, deferred);
    if (source) source->Poll(incoming);
    for (std::size_t i = 0; i < incoming.size(); ++i) {
        // Example: a poll delivers key down, key up, text. The down is applied, the up at index 1
        // is refused, and both up and text open the next frame's queue.
        if (!Apply(incoming[i])) {
            deferred.assign(std::make_move_iterator(incoming.begin() + static_cast<long>(i)),
                            std::make_move_iterator(incoming.end()));
            break;
        }
    }
    pointerHeld = false;
    // With primaryId at -1 this finds nothing, since PointerDown rejects negative ids.
    if (const Touch* primary = FindTouch(primaryId)) pointerHeld = !IsOver(*primary);

    for (InputEventType notice : notices) {
        switch (notice) {
            case InputEventType::Quit:
                OnQuit.Raise();
                break;
            case InputEventType::FocusGained:
                OnFocusChanged.Raise(true);
                break;
            case InputEventType::FocusLost:
                OnFocusChanged.Raise(false);
                break;
            case InputEventType::Paused:
                OnPauseChanged.Raise(true);
                break;
            case InputEventType::Resumed:
                OnPauseChanged.Raise(false);
                break;
            default:
                break;
        }
    }
}

// Adds the last stretch of movement to the frame's delta. For the primary touch, primaryId is left
// set so that PointerId still names it in the frame of its release.
void InputSystem::EndTouch(Touch& touch, Vec2 position, bool canceled) {
    touch.deltaPosition += position - touch.position;
    touch.position = position;
    touch.phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
    if (touch.fingerId == primaryId) {
        pointerPosition = position;
        pointerReleased = true;
        pointerCanceled = canceled;
    }
}

// Ends whatever is down as if released, with touches marked Canceled where they stand. Real
// releases arriving later find nothing held and are ignored.
void InputSystem::CancelEverything() {
    for (Touch& t : touches) {
        if (!IsOver(t)) EndTouch(t, t.position, true);
    }
    for (std::size_t k = 0; k < keyHeld.size(); ++k) {
        if (keyHeld[k]) {
            keyHeld[k] = false;
            keyReleased[k] = true;
        }
    }
    for (std::size_t b = 0; b < padHeld.size(); ++b) {
        if (padHeld[b]) {
            padHeld[b] = false;
            padReleased[b] = true;
        }
    }
}

bool InputSystem::Apply(const InputEvent& e) {
    switch (e.type) {
        case InputEventType::PointerDown: {
            if (e.touchId < 0) return true;
            Touch* t = Find(e.touchId);
            // The same finger's ending is still on show this frame, so its new press waits until
            // BeginFrame has removed the old touch.
            if (t && IsOver(*t)) return false;
            if (t) {
                // A second down for a finger already down: only its position is news.
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
                if (t->fingerId == primaryId) pointerPosition = e.position;
                return true;
            }
            touches.push_back(Touch{e.touchId, e.position, {}, e.position, TouchPhase::Began});
            lastDevice = InputDevice::Pointer;
            if (primaryId < 0) {
                primaryId = e.touchId;
                pointerPressed = true;
                pointerPosition = e.position;
            }
            return true;
        }
        case InputEventType::PointerMove: {
            Touch* t = Find(e.touchId);
            if (!t || IsOver(*t)) return true;
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
            if (t->fingerId == primaryId) pointerPosition = e.position;
            return true;
        }
        case InputEventType::PointerUp:
        case InputEventType::PointerCancel: {
            Touch* t = Find(e.touchId);
            if (!t || IsOver(*t)) return true;
            // A touch that began this frame must be seen down first, so its end waits one frame.
            if (t->phase == TouchPhase::Began) return false;
            // A cancel comes from the system, not the finger: the touch ends where it was.
            const bool canceled = e.type == InputEventType::PointerCancel;
            EndTouch(*t, canceled ? t->position : e.position, canceled);
            return true;
        }
        case InputEventType::Hover:
            // While a primary touch exists, including its ending frame, hover does not move the
            // pointer.
            if (primaryId < 0) pointerPosition = e.position;
            return true;
        case InputEventType::KeyDown: {
            if (!ValidKey(e.key)) return true;
            auto k = static_cast<std::size_t>(e.key);
            // The release is tested before the held state: a key released and pressed again within
            // one frame shows its second press in the next. A down for a key already held, such as
            // auto-repeat, is dropped without a new edge.
            if (keyReleased[k]) return false;
            if (keyHeld[k]) return true;
            keyHeld[k] = true;
            keyPressed[k] = true;
            lastDevice = InputDevice::Keyboard;
            return true;
        }
        case InputEventType::KeyUp: {
            if (!ValidKey(e.key)) return true;
            auto k = static_cast<std::size_t>(e.key);
            if (keyPressed[k]) return false;
            // An up without a matching held key, for example after a focus loss released it, makes
            // no edge.
            if (!keyHeld[k]) return true;
            keyHeld[k] = false;
            keyReleased[k] = true;
            return true;
        }
        case InputEventType::PadButtonDown: {
            if (!ValidPadButton(e.padButton)) return true;
            auto b = static_cast<std::size_t>(e.padButton);
            if (padReleased[b]) return false;
            if (padHeld[b]) return true;
            padHeld[b] = true;
            padPressed[b] = true;
            lastDevice = InputDevice::Gamepad;
            return true;
        }
        case InputEventType::PadButtonUp: {
            if (!ValidPadButton(e.padButton)) return true;
            auto b = static_cast<std::size_t>(e.padButton);
            if (padPressed[b]) return false;
            if (!padHeld[b]) return true;
            padHeld[b] = false;
            padReleased[b] = true;
            return true;
        }
        case InputEventType::PadAxisMotion: {
            int a = static_cast<int>(e.padAxis);
            // NaN would pass through the clamp, so non-finite values are dropped first.
            if (a < 0 || a >= kPadAxisCount || !std::isfinite(e.axisValue)) return true;
            float v = std::clamp(e.axisValue, -1.0f, 1.0f);
            padAxes[static_cast<std::size_t>(a)] = v;
            // Sticks have no edges, so the last value in a frame wins. A value of 0.3 is stored
            // but leaves lastDevice alone; -1.2 is clamped to -1 and switches it to Gamepad.
            if (std::fabs(v) >= kPadWakeThreshold) lastDevice = InputDevice::Gamepad;
            return true;
        }
        case InputEventType::Text:
            text += e.text;
            return true;
        case InputEventType::Quit:
            quitRequested = true;
            notices.push_back(e.type);
            return true;
        case InputEventType::FocusLost: {
            // Keep this frame's fresh presses visible; the loss then cancels them next frame.
            bool freshPress = std::any_of(touches.begin(), touches.end(), [](const Touch& t) {
                return t.phase == TouchPhase::Began;
            });
            freshPress = freshPress ||
                         std::find(keyPressed.begin(), keyPressed.end(), true) != keyPressed.end();
            // Waits one frame at most for these presses: the loss then heads the queue, and
            // BeginFrame has already cleared the Began phases and pressed flags.
            if (freshPress) return false;
            CancelEverything();
            // Only a change of focus raises a notice; a repeated loss does not.
            if (focused) notices.push_back(e.type);
            focused = false;
            return true;
        }
        case InputEventType::FocusGained:
            if (!focused) notices.push_back(e.type);
            focused = true;
            return true;
        case InputEventType::Paused:
        case InputEventType::Resumed:
            notices.push_back(e.type);
            return true;
    }
    return true;
}

}  // namespace engine
