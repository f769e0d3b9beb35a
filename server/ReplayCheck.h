#pragma once
// What the server checks of a replay before playing it: that it fits the board it is sent to
// (content, daily date and seed, game count, frames, the data files it starts from). The
// playback then decides whether the run really went that way.

#include <cstdint>
#include <optional>
#include <string>

#include "server/Board.h"

namespace hexfall {
struct Replay;
}

namespace hexfall::server {

struct ReplayRules {
    /// The content this server plays with.
    std::string contentVersion;
    /// Games a submitted run may hold (the last is the one scored).
    std::size_t maxGames = 20;
    /// Frames a submitted run may cover (an hour at 60 frames a second by default).
    long maxFrames = 60L * 60 * 60;
    /// Today's date at the server (UTC); a daily board takes today's and yesterday's.
    engine::Date today;
    /// Takes runs played with the developer console (whose commands change the game; it is
    /// always there in debug builds): a server for developers only.
    bool allowConsole = false;
};

/// Why `replay` does not fit `board`, or nothing when it does.
std::optional<std::string> CheckReplayFits(const Replay& replay, const Board& board,
                                           const ReplayRules& rules);

}  // namespace hexfall::server
