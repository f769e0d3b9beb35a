#pragma once
// Input for watching the bot play in a window: the window's own events (quit, focus, keys) come
// from SDL, while the pointer is the bot's scripted finger, so the player's mouse cannot disturb
// its aim.

#include <memory>

#include "engine/input/InputSource.h"
#include "engine/input/ScriptedInputSource.h"

namespace hexfall {

class WatchedBotInput : public engine::InputSource {
public:
    explicit WatchedBotInput(std::unique_ptr<engine::InputSource> window)
        : window(std::move(window)) {}

    engine::ScriptedInputSource& Bot() { return bot; }
    void Poll(std::vector<engine::InputEvent>& out) override;
    void SetTextInputActive(bool active) override { window->SetTextInputActive(active); }

private:
    std::unique_ptr<engine::InputSource> window;
    engine::ScriptedInputSource bot;
    std::vector<engine::InputEvent> scratch;
};

}  // namespace hexfall
