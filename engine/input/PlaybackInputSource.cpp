/*
 * Replays recorded events by counting polls and releasing each event once its frame number is
 * reached. Both constructors end in one pull function, from which Poll holds at most one event
 * ahead.
 */
#include "engine/input/PlaybackInputSource.h"

#include <utility>

namespace engine {

PlaybackInputSource::PlaybackInputSource(std::vector<RecordedInput> recorded,
                                         std::unique_ptr<InputSource> window)
    : window(std::move(window)) {
    // Must be read before the next statement moves the vector away.
    remaining = recorded.size();
    next = [events = std::move(recorded), at = std::size_t{0}](RecordedInput& out) mutable {
        if (at >= events.size()) return false;
        out = std::move(events[at++]);
        return true;
    };
}

PlaybackInputSource::PlaybackInputSource(Next next, std::size_t count,
                                         std::unique_ptr<InputSource> window)
    : next(std::move(next)), remaining(count), window(std::move(window)) {}

void PlaybackInputSource::Poll(std::vector<InputEvent>& out) {
    ++frame;
    // With events at frames 1, 1 and 3, the first poll delivers two and keeps the last pending
    // until the third poll.
    for (;;) {
        if (!pending && remaining > 0) {
            pending.emplace();
            // A source that ends before its count sets remaining to 0, so it is not asked again.
            if (!next(*pending)) {
                pending.reset();
                remaining = 0;
            }
        }
        if (!pending || pending->frame > frame) break;
        out.push_back(std::move(pending->event));
        pending.reset();
        --remaining;
    }
    if (!window) return;
    windowEvents.clear();
    window->Poll(windowEvents);
    for (InputEvent& e : windowEvents)
        if (e.type == InputEventType::Quit) out.push_back(std::move(e));
}

void PlaybackInputSource::SetTextInputActive(bool active) {
    if (window) window->SetTextInputActive(active);
}

}  // namespace engine
