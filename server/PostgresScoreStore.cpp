/*
 * Keeps players, their scores and the replays they have used in PostgreSQL. Each call leases a
 * connection from a fixed pool, runs prepared statements in one transaction and gives the
 * connection back when it returns; a caller waits while all are in use. Changes take effect only
 * at commit, so an early return or an exception leaves the tables as they were. AddScore and
 * DeletePlayer first lock the player's key hash, so they run in turn for one player even across
 * processes. Ranks are not stored but worked out from the order of rows.
 */
#include "server/PostgresScoreStore.h"

#include <pqxx/pqxx>

#include <stdexcept>

#include <fmt/format.h>

namespace hexfall::server {

namespace {

// The primary key of scores allows one row per player and board. Claims on replays have a table of
// their own, so a claim outlasts the score it was made for.
constexpr const char* SCHEMA = R"(
CREATE TABLE IF NOT EXISTS players (
    key_hash TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    created_at BIGINT NOT NULL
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
    accepted_at BIGINT NOT NULL,
    PRIMARY KEY (board, key_hash)
);
CREATE INDEX IF NOT EXISTS scores_by_rank ON scores (board, wave DESC, accepted_at, key_hash);
)";

/// One schema change at a time, whichever process starts first.
constexpr long SCHEMA_LOCK = 0x68657866;

// Prepared statements belong to one connection, so each pooled connection needs this call before
// its first use.
void Prepare(pqxx::connection& c) {
    c.prepare("ensure_player",
              "INSERT INTO players (key_hash, name, created_at) VALUES ($1, $2, "
              "EXTRACT(EPOCH FROM now())::bigint) ON CONFLICT (key_hash) DO NOTHING");
    c.prepare("rename_player", "UPDATE players SET name = $2 WHERE key_hash = $1");
    c.prepare("delete_scores", "DELETE FROM scores WHERE key_hash = $1");
    c.prepare("delete_player", "DELETE FROM players WHERE key_hash = $1");
    c.prepare("lock_player", "SELECT pg_advisory_xact_lock(hashtext($1))");
    c.prepare("replay_owner", "SELECT key_hash FROM replays WHERE replay_hash = $1");
    c.prepare("claim_replay",
              "INSERT INTO replays (replay_hash, key_hash) VALUES ($1, $2) "
              "ON CONFLICT (replay_hash) DO NOTHING");
    c.prepare("kept_score",
              "SELECT replay_hash, wave FROM scores WHERE board = $1 AND key_hash = $2");
    c.prepare("put_score",
              "INSERT INTO scores (board, key_hash, wave, bursts, replay_hash, accepted_at) "
              "VALUES ($1, $2, $3, $4, $5, $6) ON CONFLICT (board, key_hash) DO UPDATE SET "
              "wave = excluded.wave, bursts = excluded.bursts, replay_hash = excluded.replay_hash, "
              "accepted_at = excluded.accepted_at");
    // The key hash settles ties left by wave and time, so the order is the same on every call and
    // pages of unchanged rows do not overlap. The join leaves out scores whose player has no row,
    // so a score shows only once EnsurePlayer has run for its key.
    c.prepare("top",
              "SELECT p.name, s.wave, s.bursts, s.accepted_at FROM scores s "
              "JOIN players p ON p.key_hash = s.key_hash WHERE s.board = $1 "
              "ORDER BY s.wave DESC, s.accepted_at, s.key_hash LIMIT $3 OFFSET $2");
    // Counts the rows ahead by the same order as "top"; the two must change together. With waves
    // 15, 12 and 12, the later of the two twelves has 2 rows ahead.
    c.prepare("rank",
              "SELECT p.name, s.wave, s.bursts, s.accepted_at, "
              "(SELECT COUNT(*) FROM scores o WHERE o.board = s.board AND (o.wave > s.wave OR "
              "(o.wave = s.wave AND (o.accepted_at < s.accepted_at OR (o.accepted_at = "
              "s.accepted_at AND o.key_hash < s.key_hash))))) FROM scores s JOIN players p ON "
              "p.key_hash = s.key_hash WHERE s.board = $1 AND s.key_hash = $2");
    c.prepare("count", "SELECT COUNT(*) FROM scores WHERE board = $1");
    c.prepare("ping", "SELECT 1");
}

}  // namespace

struct PostgresScoreStore::Connection {
    explicit Connection(const std::string& address) : c(address) {}
    pqxx::connection c;
};

/// A connection taken from the pool for one call.
class PostgresScoreStore::Lease {
public:
    // Blocks until a connection is idle. A thread that holds a lease must not take a second: with
    // the pool drained it could wait for itself.
    explicit Lease(PostgresScoreStore& store) : store(store) {
        std::unique_lock lock(store.mutex);
        store.freed.wait(lock, [&] { return !store.idle.empty(); });
        connection = std::move(store.idle.back());
        store.idle.pop_back();
    }
    // Callers declare the lease before their transaction, so the transaction ends first and the
    // next holder gets a connection with none open.
    ~Lease() {
        {
            std::lock_guard lock(store.mutex);
            store.idle.push_back(std::move(connection));
        }
        store.freed.notify_one();
    }
    pqxx::connection& operator*() { return connection->c; }

private:
    PostgresScoreStore& store;
    std::unique_ptr<Connection> connection;
};

PostgresScoreStore::PostgresScoreStore(const std::string& address, int connections) {
    try {
        for (int i = 0; i < connections; ++i) {
            auto c = std::make_unique<Connection>(address);
            if (i == 0) {
                pqxx::work setup(c->c);
                // Held until commit, so processes starting together create the tables one after
                // the other. This comes before Prepare because PostgreSQL looks up a statement's
                // tables when preparing it.
                setup.exec("SELECT pg_advisory_xact_lock(" + std::to_string(SCHEMA_LOCK) + ")");
                setup.exec(SCHEMA);
                setup.commit();
            }
            Prepare(c->c);
            idle.push_back(std::move(c));
        }
    } catch (const std::exception& e) {
        // The address may hold a password: it is not repeated.
        throw std::runtime_error(fmt::format("cannot open the PostgreSQL database: {0}", e.what()));
    }
}

// Defined here because destroying the pool needs the complete Connection type, which the header
// only declares.
PostgresScoreStore::~PostgresScoreStore() = default;

void PostgresScoreStore::EnsurePlayer(const std::string& keyHash, const std::string& name) {
    Lease c(*this);
    pqxx::work w(*c);
    w.exec_prepared("ensure_player", keyHash, name);
    w.commit();
}

bool PostgresScoreStore::RenamePlayer(const std::string& keyHash, const std::string& name) {
    Lease c(*this);
    pqxx::work w(*c);
    const pqxx::result r = w.exec_prepared("rename_player", keyHash, name);
    w.commit();
    return r.affected_rows() > 0;
}

// Returns the number of scores removed. The player's replay claims stay, so another key still
// cannot submit those runs.
long PostgresScoreStore::DeletePlayer(const std::string& keyHash) {
    Lease c(*this);
    pqxx::work w(*c);
    w.exec_prepared("lock_player", keyHash);
    const pqxx::result removed = w.exec_prepared("delete_scores", keyHash);
    w.exec_prepared("delete_player", keyHash);
    w.commit();
    return static_cast<long>(removed.affected_rows());
}

AddOutcome PostgresScoreStore::AddScore(const Score& score) {
    Lease c(*this);
    const std::string board = score.board.Key();
    pqxx::work w(*c);
    w.exec_prepared("lock_player", score.keyHash);
    const pqxx::result owner = w.exec_prepared("replay_owner", score.replayHash);
    const pqxx::result kept = w.exec_prepared("kept_score", board, score.keyHash);
    // The order of the cases matters: a replay sent again to a daily board is SAME_REPLAY, not
    // ALREADY_PLAYED. On other boards an equal wave keeps the older score whatever the bursts:
    // with 12 kept, 12 is NOT_BETTER and 13 replaces it.
    AddOutcome outcome = AddOutcome::ADDED;
    if (!owner.empty() && owner[0][0].as<std::string>() != score.keyHash)
        outcome = AddOutcome::OTHER_PLAYERS;
    else if (!kept.empty() && kept[0][0].as<std::string>() == score.replayHash)
        outcome = AddOutcome::SAME_REPLAY;
    else if (!kept.empty() && score.board.IsDaily())
        outcome = AddOutcome::ALREADY_PLAYED;
    else if (!kept.empty() && kept[0][1].as<int>() >= score.wave)
        outcome = AddOutcome::NOT_BETTER;
    if (outcome == AddOutcome::ADDED) {
        // The lock covers one player, so two players can still race for one replay. The insert
        // then waits for the other transaction and does nothing if that one commits; the read
        // after it shows who owns the claim.
        w.exec_prepared("claim_replay", score.replayHash, score.keyHash);
        // Another player's process may have claimed it in between.
        const pqxx::result claimed = w.exec_prepared("replay_owner", score.replayHash);
        if (claimed[0][0].as<std::string>() != score.keyHash) return AddOutcome::OTHER_PLAYERS;
        w.exec_prepared("put_score", board, score.keyHash, score.wave, score.bursts,
                        score.replayHash, score.acceptedAt);
    }
    w.commit();
    return outcome;
}

// Reads without the player's lock, so an empty result is provisional and AddScore decides again.
// Waves are not compared, so NOT_BETTER is never returned here.
std::optional<AddOutcome> PostgresScoreStore::DecidedBeforePlayback(const Score& score) {
    Lease c(*this);
    pqxx::read_transaction t(*c);
    const pqxx::result owner = t.exec_prepared("replay_owner", score.replayHash);
    if (!owner.empty() && owner[0][0].as<std::string>() != score.keyHash)
        return AddOutcome::OTHER_PLAYERS;
    const pqxx::result kept = t.exec_prepared("kept_score", score.board.Key(), score.keyHash);
    if (!kept.empty() && kept[0][0].as<std::string>() == score.replayHash)
        return AddOutcome::SAME_REPLAY;
    if (!kept.empty() && score.board.IsDaily()) return AddOutcome::ALREADY_PLAYED;
    return std::nullopt;
}

std::vector<BoardEntry> PostgresScoreStore::Top(const Board& board, long offset, long limit) {
    Lease c(*this);
    pqxx::read_transaction t(*c);
    std::vector<BoardEntry> entries;
    // The rank uses the size before the row is added: at offset 20 the first row gets rank 21.
    for (const auto& row : t.exec_prepared("top", board.Key(), offset, limit))
        entries.push_back({offset + static_cast<long>(entries.size()) + 1, row[0].as<std::string>(),
                           row[1].as<int>(), row[2].as<int>(), row[3].as<std::int64_t>()});
    return entries;
}

std::optional<BoardEntry> PostgresScoreStore::Rank(const Board& board, const std::string& keyHash) {
    Lease c(*this);
    pqxx::read_transaction t(*c);
    const pqxx::result r = t.exec_prepared("rank", board.Key(), keyHash);
    if (r.empty()) return std::nullopt;
    return BoardEntry{r[0][4].as<long>() + 1, r[0][0].as<std::string>(), r[0][1].as<int>(),
                      r[0][2].as<int>(), r[0][3].as<std::int64_t>()};
}

long PostgresScoreStore::Count(const Board& board) {
    Lease c(*this);
    pqxx::read_transaction t(*c);
    return t.exec_prepared("count", board.Key())[0][0].as<long>();
}

// Takes a lease like the other calls, so it waits while the pool is busy; a failed query gives
// false instead of an exception.
bool PostgresScoreStore::Ping() {
    try {
        Lease c(*this);
        pqxx::read_transaction t(*c);
        return t.exec_prepared("ping")[0][0].as<int>() == 1;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace hexfall::server
