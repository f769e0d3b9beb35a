// The built game given paths it cannot use: it must refuse before playing, with one line that
// says what would work, and a non-zero exit.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/cli/StartupChecks.h"
#include "tests/app/process/GameProcess.h"
#include "tests/engine/platform/TempFolder.h"

namespace hexfall {
namespace {

namespace fs = std::filesystem;

using test::RunGame;

class StartupRefusalTest : public ::testing::Test {
protected:
    void SetUp() override { std::ofstream(dir / "plain-file") << "x"; }
    std::string Data() const { return "--data-dir '" + (dir / "data").string() + "'"; }

    // One folder per process: the normal and sanitizer suites may run at the same time.
    engine::test::TempFolder folder;
    const fs::path& dir = folder.Path();
};

TEST_F(StartupRefusalTest, BadPathsAreRefusedWithOneLineBeforeAnyPlay) {
    struct Case {
        std::string arguments;
        std::string expected;
    };
    const std::string file = (dir / "plain-file").string();
    for (const Case& c : {
             Case{"--headless " + Data() + " --screenshot '" + (dir / "none/shot.png").string() +
                      "'",
                  "does not exist: create it"},
             Case{"--headless " + Data() + " --screenshot '" + dir.string() + "'",
                  "is a folder: name a file in it"},
             Case{"--headless --data-dir '" + file + "'", "is a file, not a folder"},
             Case{"--headless --data-dir='" + file + "/below'", "cannot be created"},
         }) {
        test::GameOutcome run = RunGame(c.arguments);
        EXPECT_EQ(run.exitCode, 1) << c.arguments << "\n" << run.out;
        EXPECT_NE(run.out.find(c.expected), std::string::npos) << run.out;
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1)
            << "one line, not the error twice:\n"
            << run.out;
    }
    EXPECT_FALSE(fs::exists(dir / "data" / "log.txt")) << "nothing was played";
}

TEST_F(StartupRefusalTest, UsablePathsPass) {
    EXPECT_EQ(CheckScreenshotPath(dir / "shot.png"), "");
    EXPECT_EQ(CheckDataFolder(dir / "new" / "deeper"), "");
    EXPECT_TRUE(fs::is_directory(dir / "new" / "deeper"));
}

TEST_F(StartupRefusalTest, TheBotStopsAfterItsGamesWithALinePerGame) {
    test::GameOutcome run = RunGame("--fast --games 3 --seed 4 " + Data());
    EXPECT_EQ(run.exitCode, 0) << run.out;
    for (const char* line : {"game 1/3: wave", "game 2/3: wave", "game 3/3: wave", "summary: 3"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
    EXPECT_EQ(run.out.find("game 4/"), std::string::npos);
}

/// Whether some process holds the data folder's lock (FolderLock's flock on ".lock").
bool FolderLocked(const fs::path& folder) {
    const int fd = ::open((folder / ".lock").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return locked;
}

TEST_F(StartupRefusalTest, ASecondCopyOnTheSameFolderIsRefusedUntilTheFirstIsGone) {
    const fs::path data = dir / "data";
    const std::string folderArg = data.string();
    // The first copy plays on until it is killed: nothing it holds may outlive it.
    const char* argv[] = {HEXFALL_GAME_BINARY, "--headless", "--data-dir", folderArg.c_str(),
                          "--frames",          "100000000",  nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t first = -1;
    ASSERT_EQ(::posix_spawn(&first, HEXFALL_GAME_BINARY, &quiet, nullptr,
                            const_cast<char* const*>(argv), environ),
              0);
    posix_spawn_file_actions_destroy(&quiet);
    for (int i = 0; i < 2000 && !FolderLocked(data); ++i) ::usleep(10000);
    ASSERT_TRUE(FolderLocked(data)) << "the first copy holds its folder";

    test::GameOutcome second = RunGame("--headless --frames 10 " + Data());
    EXPECT_EQ(second.exitCode, 1) << second.out;
    EXPECT_NE(second.out.find("another copy of the game (process " + std::to_string(first) + ")"),
              std::string::npos)
        << second.out;
    EXPECT_EQ(std::count(second.out.begin(), second.out.end(), '\n'), 1) << second.out;

    ::kill(first, SIGKILL);
    int status = 0;
    ::waitpid(first, &status, 0);
    test::GameOutcome after = RunGame("--headless --frames 10 " + Data());
    EXPECT_EQ(after.exitCode, 0) << "a killed game leaves no lock behind:\n" << after.out;
}

TEST_F(StartupRefusalTest, NoSoundOutputGivesOneLineOfOurOwn) {
    // A window on SDL's dummy video, sound on a device name no machine has: the sound library
    // complains on stderr while it is probed, and none of that may reach the terminal.
    // The system's sound and bus libraries keep a little memory for good; in the sanitizer
    // build the leak report would reach the terminal too, so it is off for this run.
    const std::string command =
        "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=dummy DISPLAY=:hexfall SDL_AUDIODRIVER=alsa "
        "AUDIODEV=hexfall-no-such-device '" HEXFALL_GAME_BINARY "' --frames 3 " +
        Data() + " 2>&1 >/dev/null </dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_NE(out.find("playing without sound"), std::string::npos) << out;
}

}  // namespace
}  // namespace hexfall
