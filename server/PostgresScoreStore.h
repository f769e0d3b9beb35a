#pragma once
// The score store in PostgreSQL, for several server processes on one database: a small pool of
// connections, each with the statements prepared; every write is one transaction, and a
// player's writes are taken in turn (an advisory lock on their key's hash), so two processes
// never count one replay twice.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/ScoreStore.h"

namespace hexfall::server {

class PostgresScoreStore : public ScoreStore {
public:
    /// Connects to `address` ("postgresql://..."); throws std::runtime_error when it cannot.
    explicit PostgresScoreStore(const std::string& address, int connections = 8);
    ~PostgresScoreStore() override;

    void EnsurePlayer(const std::string& keyHash, const std::string& name) override;
    bool RenamePlayer(const std::string& keyHash, const std::string& name) override;
    long DeletePlayer(const std::string& keyHash) override;
    AddOutcome AddScore(const Score& score) override;
    std::optional<AddOutcome> DecidedBeforePlayback(const Score& score) override;
    std::vector<BoardEntry> Top(const Board& board, long offset, long limit) override;
    std::optional<BoardEntry> Rank(const Board& board, const std::string& keyHash) override;
    long Count(const Board& board) override;
    bool Ping() override;

private:
    class Lease;
    struct Connection;
    std::mutex mutex;
    std::condition_variable freed;
    std::vector<std::unique_ptr<Connection>> idle;
};

}  // namespace hexfall::server
