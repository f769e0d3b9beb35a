// Replays end to end, through the built game: a bot game's replay plays back the same; one
// changed input makes the check name the turn where the game first went another way; files
// that cannot be played are refused with one line.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <fmt/format.h>

#include "app/replay/ReplayFile.h"
#include "engine/platform/LocalSystemClock.h"
#include "tests/app/process/GameProcess.h"

namespace hexfall {
namespace {

namespace fs = std::filesystem;

using test::RunGame;

// Runs the built game to record a bot game, then feeds the resulting replay files back to it and
// judges the exit code and the printed text. The fixture plays once for the suite, and the tests
// share that recording through static members. Tests that need a different file decode the
// recording, change the copy, encode it and write it under a new name, so the shared file stays as
// the game left it. The last test starts the game process itself instead of going through RunGame,
// because it has to signal it while it runs.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

/// One recorded bot game shared by the tests: a game is the slow part.
class ReplayTest : public ::testing::Test {
protected:
    // Runs once before the first test. The outcome is kept in `recording` and judged by the first
    // test. The data folder named here is the one Last() looks in, so the two paths must change
    // together.
    static void SetUpTestSuite() {
        // One folder per process: ctest runs each test of the suite in a process of its own.
        dir = fs::temp_directory_path() / fmt::format("hexfall-replay-test-{0}", ::getpid());
        // Process ids are reused, so a folder of this name may remain from a run that was killed
        // before its tear-down.
        fs::remove_all(dir);
        fs::create_directories(dir);
        recording = RunGame(fmt::format("--fast --seed 6 --revive never --data-dir '{0}'",
                                        (dir / "data").string()));
    }
    static void TearDownTestSuite() { fs::remove_all(dir); }

    static fs::path Last() { return dir / "data" / "replays" / "last.replay"; }
    static std::string Play(const fs::path& file) {
        return fmt::format("--fast --replay '{0}'", file.string());
    }
    // Decodes the file anew on each call, so a test may change what it gets without touching the
    // others. A failed decode is reported with EXPECT, since ASSERT cannot be used in a function
    // that returns a value; the caller then gets an empty Replay.
    static Replay Recorded() {
        std::string error;
        std::optional<Replay> replay = Replay::Decode(Read(Last()), error);
        EXPECT_TRUE(replay) << error;
        return replay ? *replay : Replay();
    }

    // Static because gtest makes a new fixture object for each test, while the folder and the
    // recording must outlive them all.
    static inline fs::path dir;
    static inline test::GameOutcome recording;
};

TEST_F(ReplayTest, ABotGamePlaysBackTheSame) {
    ASSERT_EQ(recording.exitCode, 0) << recording.out;
    ASSERT_TRUE(fs::exists(Last()));
    EXPECT_EQ(Read(dir / "data" / "replays" / "best.replay"), Read(Last()))
        << "the only game is the best one too";
    const Replay replay = Recorded();
    // Stops here when no game was recorded, because the line expected below is built from Game().
    ASSERT_FALSE(replay.games.empty());
    // The next test changes a shot after the third turn, so a recording of three turns or fewer
    // would be of no use to it.
    EXPECT_GT(replay.turns.size(), 3u);
    EXPECT_EQ(replay.seed, 6u);

    test::GameOutcome played = RunGame(Play(Last()));
    EXPECT_EQ(played.exitCode, 0) << played.out;
    // The expected line takes its wave, bursts and turn count from the decoded file, so a change
    // in how the bot plays seed 6 needs no edit here.
    EXPECT_NE(
        played.out.find(fmt::format("replay matches: game 1 reached wave {0} with {1} "
                                    "bursts; {2} turns",
                                    replay.Game().wave, replay.Game().bursts, replay.turns.size())),
        std::string::npos)
        << played.out;
}

TEST_F(ReplayTest, AChangedInputNamesTheFirstTurnThatDiffers) {
    Replay replay = Recorded();
    ASSERT_GT(replay.turns.size(), 3u);
    // The aim of the first shot after the third turn (where the finger is held last before it
    // lets go), moved well aside: that shot goes elsewhere, so its turn is the first to differ.
    const long after = replay.turns[2].frame;
    // The first release strictly after the third turn's frame; a release on that very frame could
    // still belong to the third turn.
    auto release = std::find_if(replay.input.begin(), replay.input.end(), [&](const auto& e) {
        return e.frame > after && e.event.type == engine::InputEventType::PointerUp;
    });
    ASSERT_NE(release, replay.input.end());
    // A reverse iterator made from `release` points at the event just before it, so this walks
    // back to the nearest move ahead of the release.
    auto aim = std::find_if(
        std::make_reverse_iterator(release), replay.input.rend(),
        [](const auto& e) { return e.event.type == engine::InputEventType::PointerMove; });
    ASSERT_NE(aim, replay.input.rend());
    // Moves towards the other side, so the aim lands well away without running off the edge: 300
    // becomes 150, and 200 becomes 350.
    aim->event.position.x += aim->event.position.x > 270 ? -150.0f : 150.0f;
    // The turn the changed shot belongs to is the first one recorded at or after the release. Its
    // index counts from 0 and the game's message from 1, so index 3 is expected as "turn 4".
    const auto turn = std::find_if(replay.turns.begin(), replay.turns.end(),
                                   [&](const ReplayTurn& t) { return t.frame >= release->frame; });
    ASSERT_NE(turn, replay.turns.end());
    const fs::path changed = dir / "changed.replay";
    // Encoding again gives the changed input a file that decodes, so the game plays it and finds
    // the difference instead of refusing it at start-up.
    Write(changed, replay.Encode());

    test::GameOutcome played = RunGame(Play(changed));
    EXPECT_EQ(played.exitCode, 1) << played.out;
    EXPECT_NE(played.out.find(fmt::format("replay differs at turn {0} of game 1: recorded wave {1}",
                                          turn - replay.turns.begin() + 1, turn->wave)),
              std::string::npos)
        << played.out;
}

TEST_F(ReplayTest, ADailysReplayIsMarkedWithItsDateAndAForgedMarkIsRefused) {
    // A data folder apart from the shared one: the run below has to be the day's first attempt,
    // and the shared last.replay must not be overwritten.
    const fs::path data = dir / "daily";
    const fs::path daily = data / "replays" / "daily.replay";
    // The expected date is the UTC one, not the local one.
    const std::string today = engine::LocalSystemClock().UtcNow().date.ToString();
    test::GameOutcome run =
        RunGame(fmt::format("--fast --daily --revive never --data-dir '{0}'", data.string()));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    std::string error;
    std::optional<Replay> kept = Replay::Decode(Read(daily), error);
    ASSERT_TRUE(kept) << error;
    EXPECT_TRUE(kept->flags & Replay::DAILY);
    EXPECT_EQ(kept->dailyDate, today);
    test::GameOutcome played = RunGame(Play(daily));
    EXPECT_EQ(played.exitCode, 0) << played.out;
    EXPECT_NE(played.out.find("replay matches: game 1"), std::string::npos) << played.out;

    // A second attempt the same day is practice: the day's replay stays the first one.
    const std::string first = Read(daily);
    // Uses the same data folder on purpose, as that is where the game can find that the day has
    // been played.
    ASSERT_EQ(RunGame(fmt::format("--fast --daily --data-dir '{0}'", data.string())).exitCode, 0);
    EXPECT_EQ(Read(daily), first);
    // The second game was recorded too, as the last one; without this check, a run that wrote
    // nothing would pass.
    EXPECT_NE(Read(data / "replays" / "last.replay"), first);

    // A plain game marked as the day's: the playback's own daily challenge disagrees.
    Replay forged = Recorded();
    forged.flags |= Replay::DAILY;
    // A real date is needed: Decode refuses a daily whose date is malformed, and the refusal would
    // then come before the playback.
    forged.dailyDate = today;
    Write(dir / "forged.replay", forged.Encode());
    test::GameOutcome refused = RunGame(Play(dir / "forged.replay"));
    EXPECT_EQ(refused.exitCode, 1) << refused.out;
    EXPECT_NE(refused.out.find("marked as the daily challenge of " + today), std::string::npos)
        << refused.out;
}

TEST_F(ReplayTest, FilesThatCannotBePlayedAreRefusedWithOneLine) {
    const std::string good = Read(Last());
    ASSERT_FALSE(good.empty());
    std::string damaged = good;
    // Flips one bit in the middle and keeps the length, so the checksum is what has to notice.
    damaged[damaged.size() / 2] ^= 0x01;
    std::string otherVersion = good;
    // The format version is read from byte 4. The bytes are patched directly, since Encode writes
    // this build's own version.
    otherVersion[4] = 9;
    Replay otherContent = Recorded();
    otherContent.contentVersion = "0000000000000000";
    Replay withUi = Recorded();
    // The cast makes the complement a 32-bit unsigned mask that clears this one flag and keeps the
    // rest.
    withUi.flags &= ~static_cast<std::uint32_t>(Replay::NO_UI);
    Write(dir / "damaged.replay", damaged);
    Write(dir / "version.replay", otherVersion);
    Write(dir / "content.replay", otherContent.Encode());
    Write(dir / "ui.replay", withUi.Encode());
    Write(dir / "text.replay", "not a replay\n");
    Replay badName = Recorded();
    // The name carries a line break followed by text that looks like a success message. The
    // refusal must print the break as \x0a, so that the text cannot stand as a line of its own.
    badName.dataFiles.push_back({"data.bin\nreplay matches: forged", "x"});
    Write(dir / "name.replay", badName.Encode());
    // mkfifo fails when the name is already taken.
    fs::remove(dir / "pipe.replay");
    ASSERT_EQ(::mkfifo((dir / "pipe.replay").c_str(), 0600), 0);
    struct Case {
        std::string arguments;
        std::string expected;
        /// Refused at start-up with one line; a command-line error brings the usage too.
        bool oneLine = true;
    };
    for (const Case& c : {
             Case{Play(dir / "damaged.replay"), "checksum does not match"},
             Case{Play(dir / "version.replay"), "format version 9; this build plays version 2"},
             Case{Play(dir / "content.replay"), "was recorded with content 0000000000000000"},
             Case{Play(dir / "ui.replay"), "was recorded with the UI, which --fast leaves out"},
             Case{Play(dir / "text.replay"), "it is not a replay file"},
             Case{Play(dir / "none.replay"), "does not exist: name a replay file"},
             Case{Play(dir), "is a folder: name a replay file in it"},
             // Opening a pipe would wait for a writer for ever.
             Case{Play(dir / "pipe.replay"), "is not a regular file"},
             Case{Play(dir / "name.replay"), "\"data.bin\\x0areplay matches: forged\" is not"},
             Case{"--replay", "--replay needs the path of a replay file", false},
             Case{Play(Last()) + " --seed 3", "leave out --seed", false},
         }) {
        test::GameOutcome run = RunGame(c.arguments);
        EXPECT_NE(run.exitCode, 0) << c.arguments << "\n" << run.out;
        EXPECT_NE(run.out.find(c.expected), std::string::npos) << c.arguments << "\n" << run.out;
        // Counting line breaks catches both an error printed twice and extra output around it.
        if (c.oneLine) {
            EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
        }
    }
}

// Ctrl-C or kill during a playback: the folder holding the copies of a player's data goes too.
TEST_F(ReplayTest, AStopSignalDuringAPlaybackLeavesNoTemporaryFolder) {
    // The game gets this as its TMPDIR. Counting in a folder of its own matters because the
    // suite's folder, hexfall-replay-test-<pid>, starts with the same prefix.
    const fs::path tmp = dir / "tmp";
    fs::create_directories(tmp);
    auto leftovers = [&tmp] {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(tmp))
            n += entry.path().filename().string().rfind("hexfall-replay-", 0) == 0;
        return n;
    };
    // The second round relies on the first having left the folder empty, since it waits for the
    // count to rise from 0 to 1.
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(::strsignal(signal));
        const std::string last = Last().string();
        const char* argv[] = {HEXFALL_GAME_BINARY, "--fast", "--replay", last.c_str(), nullptr};
        const std::string tmpdir = "TMPDIR=" + tmp.string();
        // This is the child's whole environment; nothing is inherited from the test process.
        const char* env[] = {tmpdir.c_str(), "SDL_AUDIODRIVER=dummy", nullptr};
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        pid_t game = -1;
        ASSERT_EQ(::posix_spawn(&game, HEXFALL_GAME_BINARY, &quiet, nullptr,
                                const_cast<char* const*>(argv), const_cast<char* const*>(env)),
                  0);
        posix_spawn_file_actions_destroy(&quiet);
        // Polls every half millisecond, for at least 10 seconds in all (20000 × 500 µs). The short
        // pause lets the signal arrive soon after the folder appears, while the playback is still
        // running.
        for (int i = 0; i < 20000 && leftovers() == 0; ++i) ::usleep(500);
        ASSERT_EQ(leftovers(), 1) << "the playback made its folder";
        ::kill(game, signal);
        int status = 0;
        // Waits for the process to end before counting again, since the folder may still be there
        // while it shuts down.
        ASSERT_EQ(::waitpid(game, &status, 0), game);
        // WIFEXITED is false for a process that the signal itself killed, so this asks that the
        // game caught the signal, cleaned up and exited with a failure code.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << status;
        EXPECT_EQ(leftovers(), 0);
    }
}

}  // namespace
}  // namespace hexfall
