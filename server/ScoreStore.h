#pragma once
// Where the leaderboard server keeps players and verified scores: one interface over SQLite
// (one file, the default) and PostgreSQL (several server processes share one database). Every
// statement is prepared with its values bound, never built from text a client sent. A write
// returns once it is committed: an accepted score survives the process being killed.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/Board.h"

namespace hexfall::server {

/// A verified score as it is kept.
struct Score {
    Board board;
    std::string keyHash;
    int wave = 0;
    int bursts = 0;
    /// SHA-256 of the replay: the same replay is never counted twice, nor for two players.
    std::string replayHash;
    /// Seconds since 1970 (UTC) when it was accepted; earlier wins a tie.
    std::int64_t acceptedAt = 0;
};

/// One line of a board.
struct BoardEntry {
    long rank = 0;
    std::string name;
    int wave = 0;
    int bursts = 0;
    std::int64_t acceptedAt = 0;
    bool operator==(const BoardEntry&) const = default;
};

enum class AddOutcome {
    ADDED,           ///< a new entry, or a better best
    NOT_BETTER,      ///< kept: the player's best is already at least as high
    SAME_REPLAY,     ///< this player sent this replay before (a retry): nothing changes
    OTHER_PLAYERS,   ///< another player sent this replay first
    ALREADY_PLAYED,  ///< the player's daily of that date is already on the board
};

class ScoreStore {
public:
    virtual ~ScoreStore() = default;

    /// Creates the player with `name` when the key is new; keeps the old name otherwise.
    virtual void EnsurePlayer(const std::string& keyHash, const std::string& name) = 0;
    /// False when no such player.
    virtual bool RenamePlayer(const std::string& keyHash, const std::string& name) = 0;
    /// Removes every score of the player (and the player); how many scores went.
    virtual long DeletePlayer(const std::string& keyHash) = 0;

    /// Adds a verified score in one transaction: a daily once per player and date, a best
    /// only when higher.
    virtual AddOutcome AddScore(const Score& score) = 0;
    /// The outcome AddScore would have whatever the wave: another player's replay, this
    /// player's same replay again, a daily already played. Nothing when the wave decides (the
    /// replay must be played first).
    virtual std::optional<AddOutcome> DecidedBeforePlayback(const Score& score) = 0;

    /// The board from `offset`, best first, up to `limit` lines.
    virtual std::vector<BoardEntry> Top(const Board& board, long offset, long limit) = 0;
    /// The player's own line, or nothing when they are not on the board.
    virtual std::optional<BoardEntry> Rank(const Board& board, const std::string& keyHash) = 0;
    virtual long Count(const Board& board) = 0;
    /// Answers a trivial query (health checks).
    virtual bool Ping() = 0;
};

/// SQLite for a file path, PostgreSQL for a "postgresql://" or "postgres://" address.
/// Throws std::runtime_error with a message naming the database when it cannot be opened.
std::unique_ptr<ScoreStore> OpenScoreStore(const std::string& database);

}  // namespace hexfall::server
