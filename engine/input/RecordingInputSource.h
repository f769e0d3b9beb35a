#pragma once
// Passes on everything another source delivers and tells it, with the frame it was delivered
// in, to whoever records it, so the same input can be given to the game again
// (PlaybackInputSource). It keeps nothing itself.

#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/input/InputSource.h"
#include "engine/input/RecordedInput.h"

namespace engine {

class RecordingInputSource : public InputSource {
public:
    /// `inner` may be null: then nothing is delivered, and nothing is told.
    explicit RecordingInputSource(std::unique_ptr<InputSource> inner);

    void Poll(std::vector<InputEvent>& out) override;
    void SetTextInputActive(bool active) override;

    InputSource* Inner() const { return inner.get(); }
    /// Each event delivered, as it is.
    Event<const RecordedInput&> OnDelivered;
    /// Polls so far: the frame the last poll belonged to.
    long Frame() const { return frame; }

private:
    std::unique_ptr<InputSource> inner;
    long frame = 0;
};

}  // namespace engine
