// The real leaderboard server on a free local port, over a real database: a temporary SQLite
// file, and PostgreSQL when tests/server/with-postgres.sh has started a throw-away cluster (the
// same tests run against both). Replays come from the built game's bot.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <httplib.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/replay/ReplayFile.h"
#include "app/scenekit/ContentVersion.h"
#include "engine/assets/Assets.h"
#include "engine/platform/LocalSystemClock.h"
#include "ServerProcess.h"

namespace hexfall::server {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The number is padded with zeros to 64 hex digits, so player 1 gets 56 zeros and then 5eed0001. A
// player number gives the same key in every call, and different players get different keys.
std::string Key(int player) {
    return fmt::format("{0:064x}", 0x5eed0000u + static_cast<unsigned>(player));
}

/// The bot's replays, made once per build of the game, content and day, shared by the tests'
/// processes.
class Replays {
public:
    // Also the range of seeds, 1 to 8, and the number of players in the kill test.
    static constexpr int BEST_RUNS = 8;

    // The static is built on the first call, and other threads calling meanwhile wait for it. One
    // process thus prepares the replays once, however many of its tests ask.
    static const Replays& Get() {
        static Replays replays;
        return replays;
    }
    std::string daily;
    std::vector<std::string> best;

private:
    // Plays the missing games in parallel under a lock shared between processes, then loads the
    // replays into memory.
    Replays() {
        engine::Assets content(engine::Assets::DefaultRoot());
        // A new build of the game may play differently: its replays are made again.
        const auto built = fs::last_write_time(HEXFALL_GAME_BINARY).time_since_epoch().count();
        // Content version, day and build time are all in the folder's name, so a change in any one
        // of them leads to an empty folder and new games instead of stale replays.
        const fs::path dir = fs::path(HEXFALL_TEST_REPLAYS) /
                             fmt::format("{0}-{1}-{2}", ContentVersion(content), Today(), built);
        // The folder has to exist before the lock file can be created in it.
        fs::create_directories(dir);
        // One test process makes them while the others wait: the game runs are the slow part,
        // and making them many times at once on a busy machine slows every playback.
        const int lock = ::open((dir / "lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
        // Waits until no other process holds the lock. If the file could not be opened the work
        // goes on without it. O_CLOEXEC keeps the descriptor out of the started games, which could
        // otherwise hold the lock after this process closes it.
        if (lock >= 0) ::flock(lock, LOCK_EX);
        std::vector<std::future<std::string>> runs;
        // Returns the replay's bytes, or an empty string when the game failed and nothing was
        // kept. It runs on several threads at once, so it holds its own copy of the folder.
        auto make = [dir](std::string name, std::string arguments) {
            const fs::path kept = dir / (name + ".replay");
            // A replay left by an earlier process is used as it is, without running the game.
            if (!fs::exists(kept)) {
                // The name separates the runs within this process, and the process id separates
                // them from those of other processes.
                const fs::path data = dir / (name + fmt::format("-{0}", ::getpid()));
                const std::string command = fmt::format(
                    "SDL_AUDIODRIVER=dummy '{0}' --fast --revive never {1} --data-dir '{2}' "
                    ">/dev/null 2>&1",
                    HEXFALL_GAME_BINARY, arguments, data.string());
                // Only a game that ended with 0 leaves a kept replay; after a failure the next
                // process finds none and plays again.
                if (std::system(command.c_str()) == 0) {
                    // The daily challenge has a replay file of its own, while the seeded games are
                    // taken from the last one played.
                    const char* file = arguments.find("--daily") != std::string::npos
                                           ? "daily.replay"
                                           : "last.replay";
                    // Whole or not at all: other test processes may be making the same one.
                    fs::rename(data / "replays" / file, kept);
                }
                fs::remove_all(data);
            }
            return Read(kept);
        };
        // The daily goes in first, because the results are picked up by position below.
        runs.push_back(std::async(std::launch::async, make, "daily", "--daily"));
        // Seed 1 ends up in best[0] and seed 8 in best[7].
        for (int seed = 1; seed <= BEST_RUNS; ++seed)
            runs.push_back(std::async(std::launch::async, make, fmt::format("best-{0}", seed),
                                      fmt::format("--seed {0}", seed)));
        // get() waits for the game to finish, so once these two lines are through no run is left.
        daily = runs[0].get();
        for (std::size_t i = 1; i < runs.size(); ++i) best.push_back(runs[i].get());
        // Closing the file releases the lock. By now the replays have been made, so the next
        // process finds them ready.
        if (lock >= 0) ::close(lock);
    }
};

httplib::Headers As(int player) {
    return {{"Authorization", "Bearer " + Key(player)}};
}

// A status of 0 means that no answer came at all, which the kill test tells apart from a refusal.
struct Answer {
    int status = 0;
    json body;
    std::string retryAfter;
};

Answer Submit(const ServerProcess& server, int player, const std::string& board,
              const std::string& replay) {
    // Each call has its own client, so submissions can run on several threads without sharing a
    // connection.
    httplib::Client client = server.Client();
    auto res = client.Post(("/v1/scores?board=" + board).c_str(), As(player), replay,
                           "application/octet-stream");
    if (!res) return {};
    // With exceptions turned off, a body that is not JSON becomes a discarded value and the status
    // can still be checked.
    return {res->status, json::parse(res->body, nullptr, false),
            res->get_header_value("Retry-After")};
}

// A negative player sends no key. Without an answer the result is null, so looking up a member in
// it fails the caller's comparison instead of throwing.
json Get(const ServerProcess& server, const std::string& path, int player = -1) {
    httplib::Client client = server.Client();
    auto res = player < 0 ? client.Get(path.c_str()) : client.Get(path.c_str(), As(player));
    return res ? json::parse(res->body, nullptr, false) : json();
}

// Returns what the server takes as its --database value, or an empty string when this kind of
// database cannot be had here.
std::string FreshDatabase(const std::string& kind) {
    // The counter keeps apart several databases made by one process, as in the flood test, and the
    // process id those of other processes.
    static int made = 0;
    const std::string name = fmt::format("hexfall_test_{0}_{1}", ::getpid(), ++made);
    if (kind == "sqlite") {
        const fs::path file = fs::temp_directory_path() / (name + ".db");
        // Process ids come round again, so a file of this name may be left over with old scores in
        // it.
        fs::remove(file);
        return file.string();
    }
    const char* host = std::getenv("HEXFALL_TEST_PG_HOST");
    const char* port = std::getenv("HEXFALL_TEST_PG_PORT");
    // Both variables are needed; without them, or when createdb fails, the caller skips its test.
    if (!host || !port) return {};
    const std::string create =
        fmt::format("createdb -h '{0}' -p {1} -U hexfall {2}", host, port, name);
    if (std::system(create.c_str()) != 0) return {};
    return fmt::format("postgresql://hexfall@/{0}?host={1}&port={2}", name, host, port);
}

/// Each test on a fresh database of its kind ("sqlite", "postgres").
class OnDatabase : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        database = FreshDatabase(GetParam());
        // A skip in SetUp also keeps the test's body from running, so no server is started with an
        // empty database name.
        if (database.empty())
            GTEST_SKIP() << "no PostgreSQL here: tests/server/with-postgres.sh runs these";
    }
    std::string database;
};

// Follows one player from the first score to the deletion of all their data, with a second player
// on the "best" board to show that others' entries are untouched.
TEST_P(OnDatabase, ADailyIsVerifiedRankedRenamedAndDeleted) {
    const Replays& replays = Replays::Get();
    ASSERT_FALSE(replays.daily.empty());
    ServerProcess server(database);
    ASSERT_GT(server.Port(), 0);
    EXPECT_EQ(Get(server, "/v1/health")["status"], "ok");
    const std::string board = "daily/" + Today();
    std::string error;
    // Decoded here as well, to have the wave stored in the replay to compare with the one the
    // server answers.
    const Replay played = *Replay::Decode(replays.daily, error);

    const Answer first = Submit(server, 1, board, replays.daily);
    ASSERT_EQ(first.status, 201) << first.body;
    EXPECT_EQ(first.body["wave"], played.Game().wave) << "the wave the playback reached";
    EXPECT_EQ(first.body["rank"], 1);
    // The same replay again: nothing doubles. Another player's best then ranks above or below.
    EXPECT_EQ(Submit(server, 1, board, replays.daily).body["recorded"], false);
    // Leaves two entries on "best", one for each player, while the day's board holds only player
    // 1.
    ASSERT_EQ(Submit(server, 2, "best", replays.best[0]).status, 201);
    ASSERT_EQ(Submit(server, 1, "best", replays.daily).status, 201) << "a daily is a best too";

    httplib::Client client = server.Client();
    auto renamed =
        client.Put("/v1/players/me/name", As(1), R"({"name": "Ann"})", "application/json");
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->status, 200);
    // U+202E is the right-to-left override, which makes the text after it display backwards. The
    // name must be refused, and the board below must still show "Ann".
    auto refusedName = client.Put("/v1/players/me/name", As(1), "{\"name\": \"evil\u202egnp\"}",
                                  "application/json");
    ASSERT_TRUE(refusedName);
    EXPECT_EQ(refusedName->status, 422) << refusedName->body;
    const json day = Get(server, "/v1/boards/" + board);
    ASSERT_EQ(day["count"], 1) << day;
    EXPECT_EQ(day["entries"][0]["name"], "Ann");
    EXPECT_EQ(day["entries"][0]["wave"], played.Game().wave);
    // The board read with a key: the count covers the whole board, and "around" lists both players
    // here.
    const json mine = Get(server, "/v1/boards/best/me", 1);
    EXPECT_EQ(mine["count"], 2) << mine;
    EXPECT_EQ(mine["around"].size(), 2u);
    EXPECT_EQ(Get(server, "/v1/boards/best/me", 3)["me"], nullptr) << "not on the board";

    auto deleted = client.Delete("/v1/players/me", As(1));
    ASSERT_TRUE(deleted);
    // Player 1 had one entry on the day's board and one on "best".
    EXPECT_EQ(json::parse(deleted->body)["deleted"], 2);
    EXPECT_EQ(Get(server, "/v1/boards/" + board)["count"], 0);
    // Player 2's score is the one that stays.
    EXPECT_EQ(Get(server, "/v1/boards/best")["count"], 1);
}

// Each case spoils one thing about a submission and expects the matching status and wording, so a
// replay refused for the wrong reason fails too.
TEST_P(OnDatabase, TamperedReplaysAreRefusedWithTheirReason) {
    const Replays& replays = Replays::Get();
    // The lowered limit makes the oversized case certain: its 70000 added bytes alone exceed
    // 65536.
    ServerProcess server(database, {"--max-request-bytes", "65536"});
    ASSERT_GT(server.Port(), 0);
    const std::string board = "daily/" + Today();
    std::string error;
    const Replay good = *Replay::Decode(replays.daily, error);
    // Changes a copy of the good replay and encodes it again, so the result is still a readable
    // file and the refusal has to come from its content.
    auto edited = [&](auto change) {
        Replay r = good;
        change(r);
        return r.Encode();
    };
    // Unless a case says otherwise it is sent by player 1, who has no accepted score; -1 sends no
    // key.
    struct Case {
        const char* what;
        std::string replay;
        std::string board;
        int status;
        const char* reason;
        int player = 1;
    };
    // A shot aimed elsewhere after the second turn.
    const std::string changedInput = edited([](Replay& r) {
        // The aim of the first release after the second turn, moved well aside.
        const long after = r.turns.at(1).frame;
        // Shots are fired on release, so the aim to change is the one just before a release. This
        // finds the first release after the second turn.
        auto release = std::find_if(r.input.begin(), r.input.end(), [&](const auto& e) {
            return e.frame > after && e.event.type == engine::InputEventType::PointerUp;
        });
        // The reverse iterator starts at the event just before the release and walks back, which
        // gives the last pointer move before it.
        auto aim = std::find_if(
            std::make_reverse_iterator(release), r.input.rend(),
            [](const auto& e) { return e.event.type == engine::InputEventType::PointerMove; });
        // Moves the aim by 150 towards the other side: 300 becomes 150 and 100 becomes 250.
        if (aim != r.input.rend())
            aim->event.position.x += aim->event.position.x > 270 ? -150.0f : 150.0f;
    });
    // Has to come before the cases: the replay now belongs to player 9, so player 2 sending it
    // gets 409, and player 9 has used up the day's one attempt.
    ASSERT_EQ(Submit(server, 9, board, replays.daily).status, 201);
    // The changed input appears twice on purpose: player 1 gets 422 because the playback differs,
    // while player 9 gets 409 because their daily is already recorded.
    const Case cases[] = {
        {"changed input", changedInput, board, 422, "replay differs at turn"},
        {"claimed wave", edited([](Replay& r) { r.games.back().wave += 10; }), board, 422,
         "replay differs at the end of game 1"},
        {"other seed", edited([](Replay& r) { r.dailySeed += 1; }), board, 422,
         "is not the seed of"},
        {"other content", edited([](Replay& r) { r.contentVersion = "0000000000000000"; }), board,
         422, "played with content 0000000000000000"},
        {"other date", replays.daily, "daily/2027-01-01", 422, "is the daily of"},
        {"not the day's", replays.best[0], board, 422, "is not a daily challenge"},
        {"truncated", replays.daily.substr(0, replays.daily.size() - 9), board, 422,
         "the replay cannot be read"},
        {"oversized", replays.daily + std::string(70000, 'x'), board, 413,
         "larger than the server takes"},
        {"another player's replay", replays.daily, board, 409, "sent by another player", 2},
        {"no key", replays.daily, board, 401, "a player key is needed", -1},
        {"a second daily of the day", changedInput, board, 409, "later attempts are practice", 9},
    };
    for (const Case& c : cases) {
        httplib::Client client = server.Client();
        auto res = c.player < 0 ? client.Post(("/v1/scores?board=" + c.board).c_str(), c.replay,
                                              "application/octet-stream")
                                : client.Post(("/v1/scores?board=" + c.board).c_str(), As(c.player),
                                              c.replay, "application/octet-stream");
        ASSERT_TRUE(res) << c.what;
        EXPECT_EQ(res->status, c.status) << c.what << ": " << res->body;
        // The reason is looked for anywhere in the raw body, so the text around it may change.
        EXPECT_NE(res->body.find(c.reason), std::string::npos) << c.what << ": " << res->body;
    }
    // The one entry is player 9's.
    EXPECT_EQ(Get(server, "/v1/boards/" + board)["count"], 1) << "nothing but the good one";
}

// Twelve players submit at once to a server with one worker and a queue of one, so some have to be
// turned away, and reading the boards must not wait for the playbacks.
TEST_P(OnDatabase, AFloodGets429WhileBoardsKeepAnswering) {
    const Replays& replays = Replays::Get();
    ServerProcess server(database, {"--workers", "1", "--queue", "1"});
    ASSERT_GT(server.Port(), 0);
    std::vector<std::future<Answer>> flood;
    for (int i = 0; i < 12; ++i)
        flood.push_back(std::async(std::launch::async, [&, i] {
            // There are eight replays for twelve players, so players 108 to 111 send the same ones
            // as 100 to 103.
            return Submit(server, 100 + i, "best", replays.best[i % replays.best.size()]);
        }));
    // Reads answer while the playbacks run.
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(Get(server, "/v1/boards/best").contains("count"));
    int busy = 0, accepted = 0;
    for (auto& f : flood) {
        const Answer a = f.get();
        if (a.status == 429) {
            ++busy;
            EXPECT_FALSE(a.retryAfter.empty());
            // atoi gives 0 for text that is not a number, so this also demands a plain count of
            // seconds.
            EXPECT_GE(std::atoi(a.retryAfter.c_str()), 1);
        } else if (a.status == 201 || a.status == 409) {
            // A 409 counts as well: the submission was taken in and judged, and refused only
            // because another player had sent the same replay.
            ++accepted;
        }
    }
    EXPECT_GT(busy, 0) << "a full queue refuses";
    EXPECT_GT(accepted, 0);
    // One player flooding meets their own limit.
    ServerProcess strict(FreshDatabase(GetParam()), {"--key-burst", "2", "--key-per-minute", "1"});
    // These use up the burst of two. They name a day the replay is not from, so they count against
    // the player's limit without having to be accepted, and one more per minute comes too slowly
    // for the third.
    for (int i = 0; i < 2; ++i) Submit(strict, 7, "daily/2027-01-01", replays.daily);
    const Answer limited = Submit(strict, 7, "best", replays.best[0]);
    EXPECT_EQ(limited.status, 429) << limited.body;
    EXPECT_NE(limited.body.dump().find("too many submissions"), std::string::npos);
}

// Eight players submit at once and the server is killed midway. Scores answered with 201 must be
// there after a restart, and retrying the others must bring every player onto the board exactly
// once.
TEST_P(OnDatabase, KillDuringABurstLosesNoAcceptedScore) {
    const Replays& replays = Replays::Get();
    std::vector<int> acceptedPlayers;
    // Cut off by the kill: a score may have been committed just before its answer was lost.
    std::size_t unanswered = 0;
    {
        // Four workers and a queue of sixteen have room for all eight, so none is refused for lack
        // of space.
        ServerProcess server(database, {"--workers", "4", "--queue", "16"});
        ASSERT_GT(server.Port(), 0);
        std::vector<std::future<Answer>> burst;
        for (std::size_t i = 0; i < replays.best.size(); ++i)
            burst.push_back(std::async(std::launch::async, [&, i] {
                // Player 200 + i always goes with replay i; the retries at the end rely on the
                // same pairing.
                return Submit(server, 200 + static_cast<int>(i), "best", replays.best[i]);
            }));
        // Killed once the first answers are out, while the others are being played.
        std::vector<bool> done(burst.size(), false);
        // Goes round the futures, waiting at most 5 ms for each, until at least three have been
        // answered.
        for (bool killed = false; !killed;) {
            for (std::size_t i = 0; i < burst.size(); ++i) {
                // get() can be called only once on a future, so the ones already read must be
                // skipped, here and after the kill.
                if (done[i] ||
                    burst[i].wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
                    continue;
                done[i] = true;
                if (burst[i].get().status == 201)
                    acceptedPlayers.push_back(200 + static_cast<int>(i));
                // Any answer counts towards the three, not just an accepted score. The current
                // round is still finished, so more than three may be collected before the kill.
                if (std::count(done.begin(), done.end(), true) >= 3) killed = true;
            }
        }
        // SIGKILL cannot be caught, so the server has no chance to save anything on its way out;
        // what survives must already be in the database.
        server.Kill();
        for (std::size_t i = 0; i < burst.size(); ++i) {
            if (done[i]) continue;
            const int status = burst[i].get().status;
            // An answer may have been sent before the kill and not yet read by the loop above, so
            // it still counts as a promise to keep the score.
            if (status == 201) acceptedPlayers.push_back(200 + static_cast<int>(i));
            if (status == 0) ++unanswered;
        }
    }
    // With no accepted score the checks below would pass without proving anything.
    ASSERT_FALSE(acceptedPlayers.empty());
    // The same database again, not a fresh one, so the new process can know only what was stored.
    ServerProcess restarted(database);
    ASSERT_GT(restarted.Port(), 0);
    for (int player : acceptedPlayers)
        EXPECT_NE(Get(restarted, "/v1/boards/best/me", player)["me"], nullptr)
            << "an answered score is kept";
    // With 3 accepted and 5 unanswered, for example, the board may hold from 3 to 8 scores: fewer
    // means one was lost, more means one was doubled.
    const std::size_t kept = Get(restarted, "/v1/boards/best")["count"];
    EXPECT_GE(kept, acceptedPlayers.size());
    EXPECT_LE(kept, acceptedPlayers.size() + unanswered)
        << "nothing refused counts, nothing doubles";
    // A score committed in the instant before the kill may have lost its answer: the client's
    // retry then hears it is kept (200), and no retry counts a score twice.
    for (std::size_t i = 0; i < replays.best.size(); ++i) {
        const int player = 200 + static_cast<int>(i);
        // Only players without a 201 try again, with the same replay as before: 200 says the score
        // was already kept, 201 that it is recorded now.
        if (std::count(acceptedPlayers.begin(), acceptedPlayers.end(), player)) continue;
        const int status = Submit(restarted, player, "best", replays.best[i]).status;
        EXPECT_TRUE(status == 200 || status == 201) << "player " << player << ": " << status;
    }
    EXPECT_EQ(Get(restarted, "/v1/boards/best")["count"], replays.best.size())
        << "every player once, after the retries";
}

// The generator puts the database's name into the test's name, so a failure shows which kind it
// happened on.
INSTANTIATE_TEST_SUITE_P(Database, OnDatabase, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

// The two servers share nothing but the database, so the rule that a replay belongs to one player
// has to hold there and not just in one server's memory.
TEST(PostgresTwoServers, ShareOneDatabase) {
    const std::string database = FreshDatabase("postgres");
    if (database.empty())
        GTEST_SKIP() << "no PostgreSQL here: tests/server/with-postgres.sh runs this";
    const Replays& replays = Replays::Get();
    ServerProcess a(database), b(database);
    ASSERT_GT(a.Port(), 0);
    ASSERT_GT(b.Port(), 0);
    // Both at once with the same replay for two players: one of them gets it.
    auto first =
        std::async(std::launch::async, [&] { return Submit(a, 1, "best", replays.best[0]); });
    auto second =
        std::async(std::launch::async, [&] { return Submit(b, 2, "best", replays.best[0]); });
    // Either server may win the race, so the test counts the statuses instead of expecting a
    // particular one from each.
    const int statuses[] = {first.get().status, second.get().status};
    EXPECT_EQ(std::count(std::begin(statuses), std::end(statuses), 201), 1);
    EXPECT_EQ(std::count(std::begin(statuses), std::end(statuses), 409), 1);
    ASSERT_EQ(Submit(b, 3, "best", replays.best[1]).status, 201);
    // The two entries are the winner of the race, which either server may have written, and player
    // 3, written through the other server.
    EXPECT_EQ(Get(a, "/v1/boards/best")["count"], 2) << "what one process wrote, the other reads";
}

}  // namespace
}  // namespace hexfall::server
