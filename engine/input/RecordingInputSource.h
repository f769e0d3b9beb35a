#pragma once
// Passes on everything another source delivers and keeps a copy of it with the frame it was
// delivered in, so the same input can be given to the game again (PlaybackInputSource).

#include <memory>
#include <vector>

#include "engine/input/InputSource.h"
#include "engine/input/RecordedInput.h"

namespace engine {

class RecordingInputSource : public InputSource {
public:
    /// `inner` may be null: then nothing is delivered, and nothing is kept.
    explicit RecordingInputSource(std::unique_ptr<InputSource> inner);

    void Poll(std::vector<InputEvent>& out) override;
    void SetTextInputActive(bool active) override;

    InputSource* Inner() const { return inner.get(); }
    /// Everything delivered so far, oldest first.
    const std::vector<RecordedInput>& Recorded() const { return recorded; }
    /// Polls so far: the frame the last poll belonged to.
    long Frame() const { return frame; }

private:
    std::unique_ptr<InputSource> inner;
    std::vector<RecordedInput> recorded;
    long frame = 0;
};

}  // namespace engine
