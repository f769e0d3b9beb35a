/*
 * Merges two sources into one list: the window's events stripped of every pointer kind, then the
 * scripted bot's events after them.
 */
#include "app/bot/WatchedBotInput.h"

namespace hexfall {

void WatchedBotInput::Poll(std::vector<engine::InputEvent>& out) {
    // The member is reused, so its storage lasts from poll to poll.
    scratch.clear();
    window->Poll(scratch);
    for (const engine::InputEvent& e : scratch) {
        switch (e.type) {
            case engine::InputEventType::PointerDown:
            case engine::InputEventType::PointerMove:
            case engine::InputEventType::PointerUp:
            case engine::InputEventType::PointerCancel:
            case engine::InputEventType::Hover:
                break;  // the bot's finger only
            default:
                out.push_back(e);
        }
    }
    bot.Poll(out);
}

}  // namespace hexfall
