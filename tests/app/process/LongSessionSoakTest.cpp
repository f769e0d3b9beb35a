// Fifteen hundred games in one process: the memory a session holds stays flat. The only thing
// that must grow is the recording of the run, which a replay of its latest game needs whole; it
// is held encoded, as the file holds it, so the growth is bounded by the size of that file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

#include <fmt/format.h>

namespace hexfall {
namespace {

namespace fs = std::filesystem;

/// The resident memory of process `pid`, in bytes.
long ResidentBytes(long pid) {
    std::ifstream status(fmt::format("/proc/{0}/status", pid));
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6)) * 1024;
    return -1;
}

TEST(LongSession, MemoryStaysFlatOverFifteenHundredGames) {
    constexpr int GAMES = 1500;
    const fs::path dir = fs::temp_directory_path() / fmt::format("hexfall-soak-{0}", ::getpid());
    fs::remove_all(dir);
    fs::create_directories(dir);
    struct Cleanup {
        fs::path dir;
        ~Cleanup() { fs::remove_all(dir); }
    } cleanup{dir};
    // The shell's pid becomes the game's through exec, so its memory can be read as it plays.
    const std::string command = fmt::format(
        "echo $$; SDL_AUDIODRIVER=dummy exec '{0}' --fast --games {1} --seed 7 --data-dir '{2}' "
        "2>&1 </dev/null",
        HEXFALL_GAME_BINARY, GAMES, dir.string());
    FILE* game = popen(command.c_str(), "r");
    ASSERT_NE(game, nullptr);
    char line[4096];
    ASSERT_TRUE(std::fgets(line, sizeof line, game));
    const long pid = std::stol(line);
    std::map<int, long> resident;
    const std::regex done(R"(^game (\d+)/)");
    while (std::fgets(line, sizeof line, game)) {
        std::cmatch m;
        if (!std::regex_search(line, m, done)) continue;
        const int n = std::stoi(m[1]);
        if (n == 100 || n == 300 || n == 1000 || n == GAMES) resident[n] = ResidentBytes(pid);
    }
    ASSERT_EQ(pclose(game), 0);
    const auto replay = static_cast<long>(fs::file_size(dir / "replays" / "last.replay"));
    ASSERT_EQ(resident.size(), 4u);

    for (const auto& [n, bytes] : resident)
        std::printf("RSS at game %d: %.1f MB\n", n, static_cast<double>(bytes) / 1e6);
    std::printf("last.replay after %d games: %.2f MB\n", GAMES, static_cast<double>(replay) / 1e6);
    // The recording, a copy of it while it is written, and the allocator's slack on top of that.
    const long allowed = 3 * replay + (2L << 20);
    EXPECT_LE(resident[GAMES] - resident[100], allowed)
        << "games 100 to " << GAMES << " grew the session by more than its replay needs";
    EXPECT_LE(resident[GAMES] - resident[300], allowed);
}

}  // namespace
}  // namespace hexfall
