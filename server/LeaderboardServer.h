#pragma once
// The HTTP side of the leaderboard server: boards readable by anyone, scores and names written
// only with a player key. A submitted score is its replay: checked against the board, played
// back by the game's own code in a worker, and recorded with what the playback reached, once
// the store has committed it.
//
//   GET    /v1/health
//   GET    /v1/boards/best                  ?offset=&limit=
//   GET    /v1/boards/daily/YYYY-MM-DD      ?offset=&limit=
//   GET    /v1/boards/<board>/me            the player's rank and the players around them
//   POST   /v1/scores?board=<board>         body: the replay file
//   PUT    /v1/players/me/name              body: {"name": "..."}
//   DELETE /v1/players/me                   the player and every score of theirs
// Writes carry "Authorization: Bearer <player key>".

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "server/RateLimiter.h"
#include "server/ReplayCheck.h"
#include "server/ServerConfig.h"
#include "server/VerificationQueue.h"

namespace httplib {
class Server;
}

namespace hexfall::server {

class ScoreStore;

class LeaderboardServer {
public:
    /// The playback of one replay (a worker process in the program; tests may pass another).
    using Verify = VerificationQueue::Verify;
    /// Today's date in UTC (tests set their own).
    using Today = std::function<engine::Date()>;

    LeaderboardServer(const ServerConfig& config, ScoreStore& store, std::string contentVersion,
                      Verify verify, Today today);
    ~LeaderboardServer();

    /// Binds the address; false with the reason logged when it cannot. The port taken is
    /// Port() afterwards.
    bool Bind();
    int Port() const { return port; }
    /// Answers requests until Stop (from another thread or a signal handler's thread).
    void Listen();
    void Stop();

private:
    void Routes();

    ServerConfig config;
    ScoreStore& store;
    std::string contentVersion;
    Today today;
    RateLimiter keyLimiter;
    RateLimiter addressLimiter;
    VerificationQueue queue;
    std::unique_ptr<httplib::Server> http;
    int port = 0;
};

}  // namespace hexfall::server
