/*
 * Decides from a replay's recorded data whether it may go on a board, without playing it. Checks
 * shared by all boards run first, then those for a daily board or for the others, and the first
 * that fails gives the reason. The rules come from the caller, today's date included.
 */
#include "server/ReplayCheck.h"

#include <fmt/format.h>

#include "app/replay/ReplayFile.h"
#include "gameplay/DailySeed.h"
#include "gameplay/RunKeeper.h"

namespace hexfall::server {

std::optional<std::string> CheckReplayFits(const Replay& replay, const Board& board,
                                           const ReplayRules& rules) {
    // The daily check below relies on this: it derives the seed from the server's content version,
    // which by then is known to be the replay's too.
    if (replay.contentVersion != rules.contentVersion)
        return fmt::format("the replay was played with content {0}; this server's is {1}",
                           replay.contentVersion, rules.contentVersion);
    if (replay.games.empty()) return std::string("the replay holds no finished game");
    // The limits are inclusive: with maxGames at 20, a run of 20 games passes and one of 21 is
    // refused.
    if (replay.games.size() > rules.maxGames)
        return fmt::format("the replay holds {0} games; a board takes runs of at most {1}",
                           replay.games.size(), rules.maxGames);
    if (replay.frames > rules.maxFrames)
        return fmt::format("the replay covers {0} frames; a board takes at most {1}", replay.frames,
                           rules.maxFrames);
    if ((replay.flags & Replay::CONSOLE) && !rules.allowConsole)
        return std::string("the replay was played with the developer console");
    if (board.IsDaily()) {
        if (!(replay.flags & Replay::DAILY))
            return fmt::format(
                "the replay's game is not a daily challenge; the board {0} takes "
                "only that day's",
                board.Key());
        if (replay.dailyDate != board.date.ToString())
            return fmt::format("the replay is the daily of {0}, not of {1}", replay.dailyDate,
                               board.date.ToString());
        if (replay.dailySeed != DailySeed(board.date, rules.contentVersion))
            return fmt::format("the replay's daily seed {0} is not the seed of {1}",
                               replay.dailySeed, board.date.ToString());
        // With today at 10 March, the boards of 9 and 10 March are open, and those of 8 and 11
        // March are refused.
        if (board.date > rules.today || board.date < rules.today.AddDays(-1))
            return fmt::format("the daily board of {0} is closed (today is {1})",
                               board.date.ToString(), rules.today.ToString());
    } else {
        // A kept run resumed would score waves played before the replay began.
        for (const ReplayDataFile& file : replay.dataFiles)
            if (file.name.rfind(RunKeeper::FILE_NAME, 0) == 0)
                return std::string(
                    "the replay starts from a kept run; its game may go on from an earlier one");
    }
    return std::nullopt;
}

}  // namespace hexfall::server
