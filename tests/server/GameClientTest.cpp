// The game as a client of the real server: the bot plays the day's challenge with --server, and
// the score reaches the server's daily board; with the server down, it waits in the queue file
// and goes with a later run; the leaderboard screen shows the server's boards with the rank.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <chrono>

#include "ServerProcess.h"
#include "app/online/ServerBoards.h"
#include "app/online/SubmissionQueue.h"
#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/ui/RectTransform.h"
#include "services/social/GameServicesOverlay.h"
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

/// Runs the game on `data`; with `port` 0, without --server.
int PlayGame(const fs::path& data, int port, const std::string& arguments) {
    const std::string server = port ? fmt::format("--server http://127.0.0.1:{0}", port) : "";
    const std::string command = fmt::format(
        "SDL_AUDIODRIVER=dummy '{0}' --fast --revive never {1} {2} --data-dir '{3}' >'{3}.out' "
        "2>&1",
        HEXFALL_GAME_BINARY, arguments, server, data.string());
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

// The settings file holds the switch of online scores and may hold the server's address: off,
// --server sends nothing and queues nothing; with an address there, no --server is needed.
TEST(GameClientTest, TheSettingsTurnOnlineScoresOffOrNameTheServer) {
    TempDir scratch, off, named;
    ServerProcess server(SqliteFile(scratch).string());
    ASSERT_GT(server.Port(), 0);
    auto settings = [](const fs::path& data, const std::string& online) {
        fs::create_directories(data);
        std::ofstream(data / "settings.json")
            << R"({"format": 1, "musicVolume": 1, "effectsVolume": 1, "screenShake": true,
                  "shapeMarks": false, "boosterSide": "left", "language": "", )"
            << online << "}";
    };

    settings(off.path, R"("onlineScores": false)");
    ASSERT_EQ(PlayGame(off.path, server.Port(), "--daily"), 0) << Read(off.path.string() + ".out");
    EXPECT_EQ(Board(server, "daily/" + Today())["count"], 0);
    EXPECT_TRUE(Queued(off.path).empty()) << "scores stay on the device, not in the queue";
    EXPECT_TRUE(fs::exists(off.path / "settings.json")) << "the file was read, not set aside";

    settings(named.path, fmt::format(R"("server": "http://127.0.0.1:{0}")", server.Port()));
    ASSERT_EQ(PlayGame(named.path, 0, "--daily"), 0) << Read(named.path.string() + ".out");
    EXPECT_EQ(Board(server, "daily/" + Today())["count"], 1);
    for (const fs::path& d : {off.path, named.path}) fs::remove(d.string() + ".out");
}

/// The leaderboard screen over the server's boards, as the player of the data folder `data`.
class BoardScreen {
public:
    BoardScreen(int port, const fs::path& data)
        : boards(fmt::format("http://127.0.0.1:{0}", port), files, data,
                 [] { return *engine::Date::Parse(Today()); }) {
        host.GetScene().Build([&](engine::Scene& scene) {
            engine::GameObject& root = scene.CreateObject("Root");
            root.AddComponent<engine::ui::RectTransform>();
            overlay = &GameServicesOverlay::Open(root, {"Leaderboard", {}, "No score yet"},
                                                 &boards);
        });
    }
    /// The lines of `tab` once the server's answer is on screen.
    std::vector<std::string> Show(GameServicesOverlay::Tab tab) {
        overlay->Select(tab);
        EXPECT_EQ(overlay->Waiting(), tab != GameServicesOverlay::Tab::DEVICE)
            << "a server's board is read, not remembered; the device's is at hand";
        // The answer comes from another thread; the wait is for it, not a timing.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (overlay->Waiting() && std::chrono::steady_clock::now() < end) host.RunFrame();
        EXPECT_FALSE(overlay->Waiting()) << "no answer in 30 s";
        return overlay->Lines();
    }

private:
    engine::LocalFileSystem files;
    ServerBoards boards;
    engine::Host host;
    GameServicesOverlay* overlay = nullptr;
};

bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

// Two players' bots play the day's challenge (other seeds, so other games); each one's screen
// shows both on today's board with its own rank, and around it; with no server it says so.
TEST(GameClientTest, TheLeaderboardScreenShowsTheServersBoardsWithThePlayersRank) {
    TempDir scratch, first, second;
    ServerProcess server(SqliteFile(scratch).string());
    ASSERT_GT(server.Port(), 0);
    ASSERT_EQ(PlayGame(first.path, server.Port(), "--daily --seed 1"), 0)
        << Read(first.path.string() + ".out");
    ASSERT_EQ(PlayGame(second.path, server.Port(), "--daily --seed 2"), 0)
        << Read(second.path.string() + ".out");
    const json daily = Board(server, "daily/" + Today());
    ASSERT_EQ(daily["count"], 2) << daily;

    std::vector<std::string> entries;
    for (const json& e : daily["entries"])
        entries.push_back(fmt::format("{0}.  {1}  {2}", e["rank"].get<int>(),
                                      e["name"].get<std::string>(), e["wave"].get<int>()));
    // Whose line is whose: the server's "me" for the first player's key.
    httplib::Client client = server.Client();
    const std::string key = Read(first.path / engine::PlayerKey::FILE_NAME).substr(0, 64);
    auto me = client.Get(("/v1/boards/daily/" + Today() + "/me").c_str(),
                         {{"Authorization", "Bearer " + key}});
    ASSERT_TRUE(me);
    const int rank = json::parse(me->body)["me"]["rank"].get<int>();

    BoardScreen screen(server.Port(), first.path);
    const std::vector<std::string> today = screen.Show(GameServicesOverlay::Tab::TODAY);
    for (const std::string& entry : entries) EXPECT_TRUE(Has(today, entry)) << Joined(today);
    EXPECT_TRUE(Has(today, fmt::format("Your rank: {0} of 2", rank))) << Joined(today);
    const std::vector<std::string> around = screen.Show(GameServicesOverlay::Tab::AROUND_ME);
    for (const std::string& entry : entries) EXPECT_TRUE(Has(around, entry)) << Joined(around);
    const std::vector<std::string> device = screen.Show(GameServicesOverlay::Tab::DEVICE);
    EXPECT_EQ(device, (std::vector<std::string>{"Leaderboard", "No score yet"}))
        << "the device's own tab";

    BoardScreen offline(ClosedPort(), first.path);
    const std::vector<std::string> none = offline.Show(GameServicesOverlay::Tab::ALL_TIME);
    ASSERT_EQ(none.size(), 3u) << Joined(none);
    EXPECT_EQ(none[1], "No answer from the server");
    for (const fs::path& d : {first.path, second.path}) fs::remove(d.string() + ".out");
}

}  // namespace
}  // namespace hexfall::server
