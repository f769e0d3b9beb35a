// The server's costs: verifying a typical replay (a bot's daily, played back in a worker
// process as the server does), committing a verified score to SQLite, and reading a page of a
// board with a player's rank.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <fmt/format.h>

#include "server/Playback.h"
#include "server/SqliteScoreStore.h"

namespace {

namespace fs = std::filesystem;
using namespace hexfall::server;

// The game runs once per process: the static local keeps the bytes, so repeated calls and
// benchmark reruns share one recording. An empty string means that the game exited with an error
// or left no readable replay.
const std::string& DailyReplay() {
    static const std::string bytes = [] {
        const fs::path data =
            fs::temp_directory_path() / fmt::format("hexfall-bench-{0}", ::getpid());
        const std::string command = fmt::format(
            "SDL_AUDIODRIVER=dummy '{0}' --fast --daily --revive never --data-dir '{1}' >/dev/null "
            "2>&1",
            HEXFALL_GAME_BINARY, data.string());
        std::string replay;
        if (std::system(command.c_str()) == 0) {
            std::ifstream in(data / "replays" / "daily.replay", std::ios::binary);
            replay.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        // Runs after a failed game too; the replay is already in memory by now.
        fs::remove_all(data);
        return replay;
    }();
    return bytes;
}

void BM_ReplayVerifiedInWorker(benchmark::State& state) {
    // Fetched before the loop, so recording the game is not part of the measured time.
    const std::string& replay = DailyReplay();
    if (replay.empty()) return state.SkipWithError("the game could not record a replay");
    for (auto _ : state) {
        const PlaybackResult result = PlayInWorker(HEXFALL_SERVER_BINARY, replay, {});
        if (!result.matched) return state.SkipWithError(result.reason.c_str());
    }
    state.SetItemsProcessed(state.iterations());
}
// Each playback is a process: its time is the wall time of the waiting thread.
BENCHMARK(BM_ReplayVerifiedInWorker)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// Declare it before the store that opens the path: locals are destroyed in reverse order, so the
// store goes first and the files are deleted after it.
struct StoreFile {
    StoreFile()
        : path(fs::temp_directory_path() / fmt::format("hexfall-bench-{0}.db", ::getpid())) {
        fs::remove(path);
    }
    ~StoreFile() {
        // The empty suffix is the database itself, the other two are SQLite's write-ahead log and
        // shared-memory files. Removing one that does not exist is not an error.
        for (const char* end : {"", "-wal", "-shm"}) fs::remove(path.string() + end);
    }
    fs::path path;
};

void BM_SqliteScoreCommitted(benchmark::State& state) {
    StoreFile file;
    SqliteScoreStore store(file.path.string());
    long n = 0;
    for (auto _ : state) {
        Score s;
        s.board = Board::Best();
        // A new key each iteration, so every score belongs to a new player and the tables grow
        // during the run.
        s.keyHash = fmt::format("{0:064x}", ++n);
        s.wave = static_cast<int>(n % 97);
        // The offset keeps replay hashes apart from key hashes: n = 1 gives key 1 and replay
        // 0x10000000001, both zero-padded to 64 digits.
        s.replayHash = fmt::format("{0:064x}", n + (1L << 40));
        s.acceptedAt = n;
        store.EnsurePlayer(s.keyHash, "Player");
        benchmark::DoNotOptimize(store.AddScore(s));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SqliteScoreCommitted)->Unit(benchmark::kMicrosecond);

void BM_SqliteBoardPageAndRank(benchmark::State& state) {
    StoreFile file;
    SqliteScoreStore store(file.path.string());
    const long players = state.range(0);
    for (long n = 1; n <= players; ++n) {
        Score s;
        s.board = Board::Best();
        s.keyHash = fmt::format("{0:064x}", n);
        // Scatters waves over 0 to 499 out of insertion order: n = 1 gives 419, n = 2 gives 338.
        // As 7919 and 500 share no factor, 1000 players put exactly two on each wave, so ranking
        // meets ties.
        s.wave = static_cast<int>(n * 7919 % 500);
        s.replayHash = fmt::format("{0:064x}", n + (1L << 40));
        s.acceptedAt = n;
        store.EnsurePlayer(s.keyHash, "Player");
        store.AddScore(s);
    }
    long n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.Top(Board::Best(), 0, 50));
        // The key cycles through stored players only: with 1000 of them, n = 999 asks for player
        // 1000 and n = 1000 for player 1.
        benchmark::DoNotOptimize(
            store.Rank(Board::Best(), fmt::format("{0:064x}", ++n % players + 1)));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SqliteBoardPageAndRank)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
