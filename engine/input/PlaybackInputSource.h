#pragma once
// Gives the game recorded input again, each event in the frame it was recorded in. In a window
// it still drains the window's own source, and lets only a request to close through: the player
// watching can stop, but not steer, the game being played back.

#include <cstddef>
#include <functional>
#include <optional>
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
    /// The `count` recorded events come one at a time from `next` (false after the last), so a
    /// long recording need not be held as events.
    using Next = std::function<bool(RecordedInput&)>;
    PlaybackInputSource(Next next, std::size_t count, std::unique_ptr<InputSource> window);

    void Poll(std::vector<InputEvent>& out) override;
    void SetTextInputActive(bool active) override;

    /// Recorded events not yet delivered.
    std::size_t Remaining() const { return remaining; }

private:
    Next next;
    std::size_t remaining = 0;
    /// The next event, taken from `next` but not delivered yet.
    std::optional<RecordedInput> pending;
    std::unique_ptr<InputSource> window;
    std::vector<InputEvent> windowEvents;
    long frame = 0;
};

}  // namespace engine
