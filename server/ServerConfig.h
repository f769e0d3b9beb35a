#pragma once
// The leaderboard server's settings, from its command line. Parsing never exits: a bad
// argument gives an error text the caller prints with the usage.

#include <string>
#include <vector>

#include "server/Playback.h"

namespace hexfall::server {

struct ServerConfig {
    std::string host = "127.0.0.1";
    /// 0: any free port (the server prints the one it took).
    int port = 8080;
    /// A SQLite file, or a "postgresql://" address.
    std::string database = "hexfall-scores.db";
    /// Playbacks at once (0: one per processor).
    int workers = 0;
    /// Replays waiting for a worker before submissions are answered 429.
    int queue = 32;
    /// Largest request body, and so largest replay.
    std::size_t maxRequestBytes = 1u << 20;
    PlaybackLimits playback;
    /// Submissions a player may make: a burst, then this many a minute.
    double keyPerMinute = 30;
    double keyBurst = 10;
    /// Requests of any kind one address may make a second (reads included), and their burst.
    double addressPerSecond = 200;
    double addressBurst = 400;
    /// Takes replays played with the developer console (debug builds have it always).
    bool allowConsole = false;
    /// The browser page's origin the server answers CORS for; empty: none.
    std::string corsOrigin;
    /// Threads answering requests (several wait on playbacks while reads go on).
    int httpThreads = 64;
    /// Runs one playback and exits (the server starts itself this way for each replay).
    std::string playbackWorker;
    bool help = false;
};

struct ServerConfigResult {
    ServerConfig config;
    std::string error;
};

ServerConfigResult ParseServerCommandLine(const std::vector<std::string>& args);
std::string ServerUsage(const std::string& program);

}  // namespace hexfall::server
