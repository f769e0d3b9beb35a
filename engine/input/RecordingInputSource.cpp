/*
 * Counts polls and raises OnDelivered for each event the inner source appends, once all of them
 * are in the list.
 */
#include "engine/input/RecordingInputSource.h"

#include <utility>

namespace engine {

RecordingInputSource::RecordingInputSource(std::unique_ptr<InputSource> inner)
    : inner(std::move(inner)) {}

void RecordingInputSource::Poll(std::vector<InputEvent>& out) {
    ++frame;
    if (!inner) return;
    // Events already in the caller's list are not reported.
    const std::size_t first = out.size();
    inner->Poll(out);
    for (std::size_t i = first; i < out.size(); ++i) OnDelivered.Raise(RecordedInput{frame, out[i]});
}

void RecordingInputSource::SetTextInputActive(bool active) {
    if (inner) inner->SetTextInputActive(active);
}

}  // namespace engine
