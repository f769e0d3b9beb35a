/*
 * Replays recorded events by counting polls, so it has to be polled once per frame from the start
 * to stay in step with the recording.
 */
#include "engine/input/PlaybackInputSource.h"

#include <utility>

namespace engine {

PlaybackInputSource::PlaybackInputSource(std::vector<RecordedInput> recorded,
                                         std::unique_ptr<InputSource> window)
    : recorded(std::move(recorded)), window(std::move(window)) {}

void PlaybackInputSource::Poll(std::vector<InputEvent>& out) {
    ++frame;
    // Stops at the first event that is not due: with frames 5 then 3, both come out in frame 5.
    for (; next < recorded.size() && recorded[next].frame <= frame; ++next)
        out.push_back(recorded[next].event);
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
