#pragma once
// The leaderboard server's boards, as the leaderboard screen shows them beside the device's own:
// today's daily, the all-time best, and the lines around the player's own. A view is read on
// request and answered on a later frame, so reading never holds a frame up. Whoever knows the
// server implements it (the game's online part); without a server the screen shows only the
// device's board.

#include <optional>
#include <string>
#include <vector>

namespace hexfall {

class GlobalBoards {
public:
    enum class View { TODAY, ALL_TIME, AROUND_ME };

    struct Line {
        long rank = 0;
        std::string name;
        long wave = 0;
        bool mine = false;
    };
    struct Page {
        /// The top of the board, or for AROUND_ME the lines above and below the player's.
        std::vector<Line> lines;
        /// The player's own line, when they are on the board.
        std::optional<Line> mine;
        /// Players on the board.
        long count = 0;
        /// Why there is nothing to show (no answer from the server); empty on success.
        std::string error;
    };

    virtual ~GlobalBoards() = default;
    /// Starts reading `view`; the answer to an earlier request still under way is dropped.
    virtual void Request(View view) = 0;
    /// The page of the view last requested, once, when it has arrived.
    virtual std::optional<Page> Poll() = 0;
};

}  // namespace hexfall
