#pragma once
// Where the input system gets its raw events: the SDL event queue in a window, or a script in
// tests, headless runs and the game's bot.

#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

class InputSource {
public:
    virtual ~InputSource() = default;
    /// Appends the events that arrived since the previous call, oldest first. Called once per
    /// frame, at the start of the frame.
    virtual void Poll(std::vector<InputEvent>& out) = 0;
    /// Text entry on or off; on a phone this shows or hides the on-screen keyboard.
    virtual void SetTextInputActive(bool active) { (void)active; }
};

}  // namespace engine
