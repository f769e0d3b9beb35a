#pragma once
// One answer of the ad network as it reached the game: which of the publishing listener's
// callbacks it was, with its arguments (enumerations as their numbers), and the frame it came
// in. Answers come from outside the game, at times the network picks, so a replay keeps them.

#include <cstdint>
#include <string>

namespace hexfall {

struct AdAnswer {
    enum class Kind : std::uint8_t {
        READY,
        WILL_DISPLAY,
        WILL_NOT_DISPLAY,
        CLOSED,
        REWARD,
        BANNER_EXPANDED,
        BANNER_MINIMIZED,
        AVAILABILITY,
        MORE_GAMES,
        ERROR,
    };
    static constexpr Kind LAST_KIND = Kind::ERROR;

    long frame = 0;
    Kind kind = Kind::READY;
    /// The placement's location text, or the error's message.
    std::string text;
    /// The ad type, availability, more-games status or error code.
    std::int32_t first = 0;
    /// The reason an ad will not display.
    std::int32_t second = 0;

    bool operator==(const AdAnswer&) const = default;
};

}  // namespace hexfall
