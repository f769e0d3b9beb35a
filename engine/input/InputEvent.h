#pragma once
// A raw input happening as an input source reports it, before the input system folds it into the
// state of a frame. Positions are already in game-view pixels (origin bottom-left, y up).

#include <string>

#include "engine/core/Math.h"
#include "engine/input/Key.h"
#include "engine/input/Pad.h"

namespace engine {

enum class InputEventType {
    PointerDown,
    PointerMove,
    PointerUp,
    PointerCancel,
    /// The mouse moved with no button held; only the pointer position follows it.
    Hover,
    KeyDown,
    KeyUp,
    /// UTF-8 text typed (after the keyboard layout and input method).
    Text,
    Quit,
    FocusGained,
    FocusLost,
    /// The application went to the background or was minimised.
    Paused,
    Resumed,
    PadButtonDown,
    PadButtonUp,
    /// A stick or trigger moved; `axisValue` is its new position.
    PadAxisMotion
};

struct InputEvent {
    InputEventType type = InputEventType::Hover;
    /// Contact id for pointer events, chosen by the source (0 is the mouse on a desktop).
    int touchId = 0;
    Vec2 position;
    Key key = Key::Unknown;
    std::string text;
    PadButton padButton = PadButton::A;
    PadAxis padAxis = PadAxis::LeftX;
    /// -1..1 for sticks (x right, y down, as the device reports), 0..1 for triggers.
    float axisValue = 0.0f;

    static InputEvent Pointer(InputEventType type, int touchId, Vec2 position) {
        InputEvent e;
        e.type = type;
        e.touchId = touchId;
        e.position = position;
        return e;
    }
    static InputEvent ForKey(InputEventType type, Key key) {
        InputEvent e;
        e.type = type;
        e.key = key;
        return e;
    }
    static InputEvent ForText(std::string text) {
        InputEvent e;
        e.type = InputEventType::Text;
        e.text = std::move(text);
        return e;
    }
    static InputEvent ForPadButton(InputEventType type, PadButton button) {
        InputEvent e;
        e.type = type;
        e.padButton = button;
        return e;
    }
    static InputEvent ForPadAxis(PadAxis axis, float value) {
        InputEvent e;
        e.type = InputEventType::PadAxisMotion;
        e.padAxis = axis;
        e.axisValue = value;
        return e;
    }
    static InputEvent Of(InputEventType type) {
        InputEvent e;
        e.type = type;
        return e;
    }
};

}  // namespace engine
