#pragma once
// Gives the game recorded input again, each event in the frame it was recorded in. In a window
// it still drains the window's own source, and lets only a request to close through: the player
// watching can stop, but not steer, the game being played back.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/input/InputSource.h"
#include "engine/input/RecordedInput.h"

namespace engine {

class PlaybackInputSource : public InputSource {
public:
    /// `recorded` in frame order (out-of-order events play in the first frame they can);
    /// `window` may be null.
    PlaybackInputSource(std::vector<RecordedInput> recorded, std::unique_ptr<InputSource> window);

    void Poll(std::vector<InputEvent>& out) override;
    void SetTextInputActive(bool active) override;

    /// Recorded events not yet delivered.
    std::size_t Remaining() const { return recorded.size() - next; }

private:
    std::vector<RecordedInput> recorded;
    std::unique_ptr<InputSource> window;
    std::vector<InputEvent> windowEvents;
    std::size_t next = 0;
    long frame = 0;
};

}  // namespace engine
