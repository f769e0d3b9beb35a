#pragma once
// The score store in one SQLite file: write-ahead log, every commit synced, writes in
// immediate transactions (so two processes on one file take turns), prepared statements kept
// for the connection's life. One connection, used by one thread at a time.

#include <memory>
#include <mutex>
#include <string>

#include "server/ScoreStore.h"

struct sqlite3;

namespace hexfall::server {

class SqliteScoreStore : public ScoreStore {
public:
    /// Opens (or makes) the file; throws std::runtime_error naming it when it cannot.
    explicit SqliteScoreStore(const std::string& path);
    ~SqliteScoreStore() override;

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
    class Statement;
    Statement& Prepared(const char* sql);

    std::string path;
    sqlite3* db = nullptr;
    std::mutex mutex;
    struct Cache;
    std::unique_ptr<Cache> cache;
};

}  // namespace hexfall::server
