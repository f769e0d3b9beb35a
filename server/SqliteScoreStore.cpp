/*
 * Keeps players, replay owners and best scores in three SQLite tables reached over a single
 * connection. Each query or update holds the mutex from start to end, takes its statements from
 * the cache through Prepared, binds the values and lets Run step through the rows. AddScore and
 * DeletePlayer, which touch several tables, work in a transaction that is rolled back on an
 * exception. Top and Rank share one ordering, so a player's rank agrees with their line in the
 * list.
 */
#include "server/SqliteScoreStore.h"

#include <sqlite3.h>

#include <map>
#include <stdexcept>

#include <fmt/format.h>

namespace hexfall::server {

namespace {

// These statements can run again on an existing file. The primary key of scores allows one row per
// board and player, which AddScore relies on to replace a best in place. The index has the order
// of the TOP query, so a page can be read without sorting the board.
constexpr const char* SCHEMA = R"(
CREATE TABLE IF NOT EXISTS players (
    key_hash TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    created_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS replays (
    replay_hash TEXT PRIMARY KEY,
    key_hash TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS scores (
    board TEXT NOT NULL,
    key_hash TEXT NOT NULL,
    wave INTEGER NOT NULL,
    bursts INTEGER NOT NULL,
    replay_hash TEXT NOT NULL,
    accepted_at INTEGER NOT NULL,
    PRIMARY KEY (board, key_hash)
);
CREATE INDEX IF NOT EXISTS scores_by_rank ON scores (board, wave DESC, accepted_at, key_hash);
)";

}  // namespace

/// A prepared statement, reset and with its values cleared after each use.
class SqliteScoreStore::Statement {
public:
    Statement(sqlite3* db, const char* sql) : db(db) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(
                fmt::format("sqlite: cannot prepare: {0}", sqlite3_errmsg(db)));
    }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int at, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary such as board.Key() may be
        // gone by the time the statement runs.
        Check(sqlite3_bind_text(stmt, at, text.data(), static_cast<int>(text.size()),
                                SQLITE_TRANSIENT));
        return *this;
    }
    Statement& Bind(int at, std::int64_t value) {
        Check(sqlite3_bind_int64(stmt, at, value));
        return *this;
    }
    /// True while a row is there to read.
    bool Step() {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) Check(rc);
        return false;
    }
    std::int64_t Int(int column) const { return sqlite3_column_int64(stmt, column); }
    std::string Text(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        return text
                   ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)))
                   : std::string();
    }
    void Reset() {
        sqlite3_reset(stmt);
        // sqlite3_reset keeps the bound values, so they are cleared separately; a parameter left
        // unbound next time is then NULL rather than the last caller's value.
        sqlite3_clear_bindings(stmt);
    }

private:
    void Check(int rc) const {
        if (rc != SQLITE_OK)
            throw std::runtime_error(fmt::format("sqlite: {0}", sqlite3_errmsg(db)));
    }
    sqlite3* db;
    sqlite3_stmt* stmt = nullptr;
};

// Keyed by the address of the SQL text, not by its content: a key has to be a literal or constant
// that lives as long as the store.
struct SqliteScoreStore::Cache {
    std::map<const char*, std::unique_ptr<Statement>> statements;
};

namespace {

/// Runs a statement to its end and resets it, even when it throws.
template <class Read>
void Run(auto& statement, Read read) {
    // A statement left on a row would keep its read open, and SQLite takes new bindings only after
    // a reset.
    struct Resetter {
        decltype(statement)& s;
        ~Resetter() { s.Reset(); }
    } resetter{statement};
    while (statement.Step()) read();
}

}  // namespace

SqliteScoreStore::SqliteScoreStore(const std::string& path) : path(path), cache(new Cache) {
    if (sqlite3_open_v2(path.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        const std::string why = db ? sqlite3_errmsg(db) : "out of memory";
        // A failed open can still hand out a handle, and the destructor does not run when a
        // constructor throws, so it is closed here, once the message has been copied.
        sqlite3_close(db);
        throw std::runtime_error(fmt::format("cannot open the database {0}: {1}", path, why));
    }
    // Waits up to ten seconds for another connection's lock; set before the setup below, which may
    // need that lock itself.
    sqlite3_busy_timeout(db, 10000);
    char* error = nullptr;
    const std::string setup =
        std::string("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;") + SCHEMA;
    if (sqlite3_exec(db, setup.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string why = error ? error : "unknown error";
        sqlite3_free(error);
        sqlite3_close(db);
        throw std::runtime_error(fmt::format("cannot set up the database {0}: {1}", path, why));
    }
}

SqliteScoreStore::~SqliteScoreStore() {
    // The statements are finalized first: sqlite3_close refuses a connection that still has some.
    cache.reset();
    sqlite3_close(db);
}

SqliteScoreStore::Statement& SqliteScoreStore::Prepared(const char* sql) {
    auto& slot = cache->statements[sql];
    if (!slot) slot = std::make_unique<Statement>(db, sql);
    return *slot;
}

namespace {
// IMMEDIATE takes the write lock at the start, so no other process can write between the reads of
// AddScore and its inserts.
constexpr const char* BEGIN = "BEGIN IMMEDIATE";
constexpr const char* COMMIT = "COMMIT";
constexpr const char* ROLLBACK = "ROLLBACK";
}  // namespace

void SqliteScoreStore::EnsurePlayer(const std::string& keyHash, const std::string& name) {
    std::lock_guard lock(mutex);
    auto& s = Prepared(
        "INSERT INTO players (key_hash, name, created_at) VALUES (?1, ?2, unixepoch()) "
        "ON CONFLICT (key_hash) DO NOTHING");
    Run(s.Bind(1, keyHash).Bind(2, name), [] {});
}

bool SqliteScoreStore::RenamePlayer(const std::string& keyHash, const std::string& name) {
    std::lock_guard lock(mutex);
    auto& s = Prepared("UPDATE players SET name = ?2 WHERE key_hash = ?1");
    Run(s.Bind(1, keyHash).Bind(2, name), [] {});
    // Counts matched rows, so a rename to the same name still gives true.
    return sqlite3_changes(db) > 0;
}

long SqliteScoreStore::DeletePlayer(const std::string& keyHash) {
    std::lock_guard lock(mutex);
    // Stands outside the try, since a failed BEGIN leaves no transaction to roll back.
    Run(Prepared(BEGIN), [] {});
    try {
        Run(Prepared("DELETE FROM scores WHERE key_hash = ?1").Bind(1, keyHash), [] {});
        // Read before the next DELETE, which would replace the count.
        const long removed = sqlite3_changes(db);
        Run(Prepared("DELETE FROM players WHERE key_hash = ?1").Bind(1, keyHash), [] {});
        Run(Prepared(COMMIT), [] {});
        return removed;
    } catch (...) {
        Run(Prepared(ROLLBACK), [] {});
        throw;
    }
}

AddOutcome SqliteScoreStore::AddScore(const Score& score) {
    std::lock_guard lock(mutex);
    const std::string board = score.board.Key();
    Run(Prepared(BEGIN), [] {});
    try {
        AddOutcome outcome = AddOutcome::ADDED;
        std::string owner;
        auto& owned = Prepared("SELECT key_hash FROM replays WHERE replay_hash = ?1");
        Run(owned.Bind(1, score.replayHash), [&] { owner = owned.Text(0); });
        std::optional<std::pair<std::string, std::int64_t>> kept;
        auto& existing =
            Prepared("SELECT replay_hash, wave FROM scores WHERE board = ?1 AND key_hash = ?2");
        Run(existing.Bind(1, board).Bind(2, score.keyHash),
            [&] { kept.emplace(existing.Text(0), existing.Int(1)); });
        // The order decides the answer: a daily sent again is SAME_REPLAY because that test comes
        // before the one for dailies. On a board that is not a daily, with wave 12 kept, another
        // 12 is NOT_BETTER and a 13 stays ADDED.
        if (!owner.empty() && owner != score.keyHash)
            outcome = AddOutcome::OTHER_PLAYERS;
        else if (kept && kept->first == score.replayHash)
            outcome = AddOutcome::SAME_REPLAY;
        else if (kept && score.board.IsDaily())
            outcome = AddOutcome::ALREADY_PLAYED;
        else if (kept && kept->second >= score.wave)
            outcome = AddOutcome::NOT_BETTER;
        if (outcome == AddOutcome::ADDED) {
            // The row may already be there under the same key, since DeletePlayer leaves this
            // table alone, so a conflict is not an error.
            Run(Prepared("INSERT INTO replays (replay_hash, key_hash) VALUES (?1, ?2) "
                         "ON CONFLICT (replay_hash) DO NOTHING")
                    .Bind(1, score.replayHash)
                    .Bind(2, score.keyHash),
                [] {});
            Run(Prepared("INSERT INTO scores (board, key_hash, wave, bursts, replay_hash, "
                         "accepted_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6) "
                         "ON CONFLICT (board, key_hash) DO UPDATE SET wave = excluded.wave, "
                         "bursts = excluded.bursts, replay_hash = excluded.replay_hash, "
                         "accepted_at = excluded.accepted_at")
                    .Bind(1, board)
                    .Bind(2, score.keyHash)
                    .Bind(3, std::int64_t{score.wave})
                    .Bind(4, std::int64_t{score.bursts})
                    .Bind(5, score.replayHash)
                    .Bind(6, score.acceptedAt),
                [] {});
        }
        // A refused score commits too: nothing was written, but the transaction has to end before
        // the next BEGIN.
        Run(Prepared(COMMIT), [] {});
        return outcome;
    } catch (...) {
        Run(Prepared(ROLLBACK), [] {});
        throw;
    }
}

// Makes the checks of AddScore in the same order, without the wave, so the two must be changed
// together. No transaction spans the playback, so this answer can be out of date afterwards;
// AddScore decides anew.
std::optional<AddOutcome> SqliteScoreStore::DecidedBeforePlayback(const Score& score) {
    std::lock_guard lock(mutex);
    std::string owner;
    auto& owned = Prepared("SELECT key_hash FROM replays WHERE replay_hash = ?1");
    Run(owned.Bind(1, score.replayHash), [&] { owner = owned.Text(0); });
    if (!owner.empty() && owner != score.keyHash) return AddOutcome::OTHER_PLAYERS;
    std::optional<std::string> kept;
    auto& existing =
        Prepared("SELECT replay_hash, wave FROM scores WHERE board = ?1 AND key_hash = ?2");
    Run(existing.Bind(1, score.board.Key()).Bind(2, score.keyHash),
        [&] { kept = existing.Text(0); });
    if (kept && *kept == score.replayHash) return AddOutcome::SAME_REPLAY;
    if (kept && score.board.IsDaily()) return AddOutcome::ALREADY_PLAYED;
    return std::nullopt;
}

namespace {
// The key hash as last sort key settles full ties, so pages neither repeat nor skip a line while
// the board stands still. The join leaves out a score whose key has no players row.
constexpr const char* TOP =
    "SELECT p.name, s.wave, s.bursts, s.accepted_at FROM scores s "
    "JOIN players p ON p.key_hash = s.key_hash WHERE s.board = ?1 "
    "ORDER BY s.wave DESC, s.accepted_at, s.key_hash LIMIT ?3 OFFSET ?2";
// Counts the rows ahead in TOP's order, and Rank adds one. With waves 20, 15 and 15, the later of
// the two 15s has two rows ahead and gets rank 3.
constexpr const char* RANK =
    "SELECT p.name, s.wave, s.bursts, s.accepted_at, "
    "(SELECT COUNT(*) FROM scores o WHERE o.board = s.board AND (o.wave > s.wave OR "
    "(o.wave = s.wave AND (o.accepted_at < s.accepted_at OR (o.accepted_at = s.accepted_at "
    "AND o.key_hash < s.key_hash))))) FROM scores s JOIN players p ON p.key_hash = s.key_hash "
    "WHERE s.board = ?1 AND s.key_hash = ?2";
}  // namespace

std::vector<BoardEntry> SqliteScoreStore::Top(const Board& board, long offset, long limit) {
    std::lock_guard lock(mutex);
    std::vector<BoardEntry> entries;
    auto& s = Prepared(TOP);
    Run(s.Bind(1, board.Key()).Bind(2, std::int64_t{offset}).Bind(3, std::int64_t{limit}), [&] {
        // With offset 50 the first row gets rank 51, as entries is still empty when its size is
        // read.
        entries.push_back({offset + static_cast<long>(entries.size()) + 1, s.Text(0),
                           static_cast<int>(s.Int(1)), static_cast<int>(s.Int(2)), s.Int(3)});
    });
    return entries;
}

std::optional<BoardEntry> SqliteScoreStore::Rank(const Board& board, const std::string& keyHash) {
    std::lock_guard lock(mutex);
    std::optional<BoardEntry> entry;
    auto& s = Prepared(RANK);
    Run(s.Bind(1, board.Key()).Bind(2, keyHash), [&] {
        entry = BoardEntry{static_cast<long>(s.Int(4)) + 1, s.Text(0), static_cast<int>(s.Int(1)),
                           static_cast<int>(s.Int(2)), s.Int(3)};
    });
    return entry;
}

long SqliteScoreStore::Count(const Board& board) {
    std::lock_guard lock(mutex);
    long count = 0;
    auto& s = Prepared("SELECT COUNT(*) FROM scores WHERE board = ?1");
    Run(s.Bind(1, board.Key()), [&] { count = static_cast<long>(s.Int(0)); });
    return count;
}

bool SqliteScoreStore::Ping() {
    std::lock_guard lock(mutex);
    bool ok = false;
    auto& s = Prepared("SELECT 1");
    Run(s, [&] { ok = s.Int(0) == 1; });
    return ok;
}

}  // namespace hexfall::server
