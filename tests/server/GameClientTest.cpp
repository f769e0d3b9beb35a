// The game as a client of the real server: the bot plays the day's challenge with --server, and
// the score reaches the server's daily board; with the server down, it waits in the queue file
// and goes with a later run.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "ServerProcess.h"
#include "app/online/SubmissionQueue.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/LocalFileSystem.h"
#include "engine/platform/PlayerKey.h"

namespace hexfall::server {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

/// A folder of its own, gone with the object.
struct TempDir {
    fs::path path = fs::temp_directory_path() /
                    fmt::format("hexfall_client_{0}_{1}", ::getpid(), ++made);
    TempDir() { fs::remove_all(path); }
    ~TempDir() { fs::remove_all(path); }
    static inline int made = 0;
};

/// A local port nothing listens on (bound, then let go).
int ClosedPort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ::bind(s, reinterpret_cast<sockaddr*>(&address), size);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(s);
    return ntohs(address.sin_port);
}

int PlayGame(const fs::path& data, int port, const std::string& arguments) {
    const std::string command = fmt::format(
        "SDL_AUDIODRIVER=dummy '{0}' --fast --revive never {1} --server http://127.0.0.1:{2} "
        "--data-dir '{3}' >'{3}.out' 2>&1",
        HEXFALL_GAME_BINARY, arguments, port, data.string());
    return std::system(command.c_str());
}

std::vector<Submission> Queued(const fs::path& data) {
    engine::LocalFileSystem files;
    engine::DataFolder folder(files, data);
    return SubmissionQueue(files, folder).Entries();
}

json Board(const ServerProcess& server, const std::string& board) {
    httplib::Client client = server.Client();
    auto res = client.Get(("/v1/boards/" + board).c_str());
    return res ? json::parse(res->body, nullptr, false) : json();
}

fs::path SqliteFile(const TempDir& dir) {
    fs::create_directories(dir.path);
    return dir.path / "scores.db";
}

TEST(GameClientTest, TheBotsDailyReachesTheServersBoard) {
    TempDir scratch, data;
    ServerProcess server(SqliteFile(scratch).string());
    ASSERT_GT(server.Port(), 0);

    ASSERT_EQ(PlayGame(data.path, server.Port(), "--daily"), 0)
        << Read(data.path.string() + ".out");

    const json board = Board(server, "daily/" + Today());
    ASSERT_EQ(board["count"], 1) << board << Read(data.path.string() + ".out");
    EXPECT_TRUE(Queued(data.path).empty()) << "an accepted score leaves the queue";
    const std::string key = Read(data.path / engine::PlayerKey::FILE_NAME);
    EXPECT_TRUE(engine::PlayerKey::IsWellFormed(key.substr(0, engine::PlayerKey::LENGTH)));
    EXPECT_EQ(Read(data.path / "log.txt").find(key.substr(0, engine::PlayerKey::LENGTH)),
              std::string::npos)
        << "the key is never logged";
    fs::remove(data.path.string() + ".out");
}

TEST(GameClientTest, WithTheServerDownTheDailyWaitsAndGoesWithALaterRun) {
    TempDir scratch, data;
    ASSERT_EQ(PlayGame(data.path, ClosedPort(), "--daily"), 0)
        << Read(data.path.string() + ".out");

    const std::vector<Submission> waiting = Queued(data.path);
    ASSERT_EQ(waiting.size(), 2u) << "the run's best, and the daily";
    EXPECT_EQ(waiting[0].board, "best");
    EXPECT_EQ(waiting[0].replay, Read(data.path / "replays" / "best.replay"));
    EXPECT_EQ(waiting[1].board, "daily/" + Today());
    EXPECT_EQ(waiting[1].replay, Read(data.path / "replays" / "daily.replay"));

    // A short run later, with the server up: what waited goes, without a new game.
    ServerProcess server(SqliteFile(scratch).string());
    ASSERT_GT(server.Port(), 0);
    ASSERT_EQ(PlayGame(data.path, server.Port(), "--frames 5"), 0)
        << Read(data.path.string() + ".out");
    for (const std::string& board : {"daily/" + Today(), std::string("best")})
        EXPECT_EQ(Board(server, board)["count"], 1) << board << Read(data.path.string() + ".out");
    EXPECT_TRUE(Queued(data.path).empty());
    fs::remove(data.path.string() + ".out");
}

TEST(GameClientTest, ARefusedScoreLeavesTheQueueWithTheServersReason) {
    TempDir scratch, data;
    ServerProcess server(SqliteFile(scratch).string());
    ASSERT_GT(server.Port(), 0);
    {
        engine::LocalFileSystem files;
        engine::DataFolder folder(files, data.path);
        // Not a replay at all: the server says why.
        SubmissionQueue(files, folder).Add({"best", "not a replay"});
    }

    ASSERT_EQ(PlayGame(data.path, server.Port(), "--frames 5"), 0)
        << Read(data.path.string() + ".out");

    EXPECT_TRUE(Queued(data.path).empty()) << "a refusal is not tried again";
    const std::string log = Read(data.path / "log.txt");
    EXPECT_NE(log.find("the server refused the best score: "), std::string::npos) << log;
    fs::remove(data.path.string() + ".out");
}

}  // namespace
}  // namespace hexfall::server
