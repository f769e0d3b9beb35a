// The built game run headless with a console script on its standard input, as a tester would.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/progress/ProgressFile.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/LocalFileSystem.h"
#include "progression/ProfileSerializer.h"
#include "progression/ProfileStore.h"

namespace hexfall {
namespace {

// `status` is what pclose gives, not a plain exit code; 0 means that the game ended normally with
// code 0. It stays -1 when the shell could not be started.
struct GameRun {
    std::string out;
    int status = -1;
};

// `script` goes through the shell's printf, which turns each \n written as two characters into a
// line break. A % or a single quote in it would be taken by printf or the shell instead of
// reaching the game.
GameRun RunGame(const std::string& script, const std::filesystem::path& dataDir) {
    // A pipeline's status is that of its last command, so `status` speaks for the game and not for
    // printf. Standard error is dropped: the tests judge standard output only.
    const std::string command = "printf '" + script +
                                "' | '" HEXFALL_GAME_BINARY
                                "' --headless --console-stdin --data-dir '" +
                                dataDir.string() + "' 2>/dev/null";
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.out.append(buffer, n);
    run.status = pclose(pipe);
    return run;
}

// Picks the command names from the log in the order they ran. From "Selected command: wait" and a
// line break it takes "wait".
std::vector<std::string> SelectedCommands(const std::string& out) {
    std::vector<std::string> names;
    const std::string marker = "Selected command: ";
    for (std::size_t at = out.find(marker); at != std::string::npos;
         at = out.find(marker, at + 1)) {
        std::size_t begin = at + marker.size();
        // On a last line without a line break, find gives npos and substr simply takes what is
        // left.
        names.push_back(out.substr(begin, out.find('\n', begin) - begin));
    }
    return names;
}

class ConsoleStdinTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id too: the same test may run at once from another build folder.
        dir = std::filesystem::temp_directory_path() /
              ("hexfall-console-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
               std::to_string(::getpid()));
        // Clears what a run that died before TearDown may have left, since an old save would
        // change the results.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Reads the save from disk with a store of its own, so it must be called after RunGame has
    // returned. It also fails the test when no profile was saved.
    ProfileData SavedProfile() {
        engine::LocalFileSystem files;
        engine::DataFolder folder(files, dir);
        ProfileStore store(files, folder);
        EXPECT_EQ(store.Load().outcome, ProfileStore::LoadOutcome::LOADED);
        return store.data;
    }

    std::filesystem::path dir;
};

TEST_F(ConsoleStdinTest, RunsEachLineAndTheSaveHoldsWhatTheCommandsChanged) {
    // The waits let frames pass between commands, and save_profile comes last so that the save
    // includes the ended turn.
    GameRun run = RunGame("add_10_balls\\nwait 120\\nend_turn\\nwait 120\\nsave_profile\\n", dir);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(
        SelectedCommands(run.out),
        (std::vector<std::string>{"add_10_balls", "wait", "end_turn", "wait", "save_profile"}))
        << run.out;
    EXPECT_NE(run.out.find("[WARNING] : Selected command: end_turn\n"), std::string::npos)
        << "plain lines, without colour tags";
    EXPECT_EQ(run.out.find("<color"), std::string::npos);
    EXPECT_EQ(SavedProfile().highScore, 2) << "the ended turn reached wave 2";
}

TEST_F(ConsoleStdinTest, ExportProgressWritesTheProgressIntoTheExportsFolder) {
    GameRun run = RunGame("end_turn\\nwait 60\\nsave_profile\\nexport_progress\\n", dir);
    EXPECT_EQ(run.status, 0);
    // The number is 1 because SetUp gave the game an empty folder.
    const std::filesystem::path written = dir / "exports" / "progress-1.hexfall-progress";
    EXPECT_NE(run.out.find("progress exported to " + written.string()), std::string::npos)
        << run.out;
    engine::LocalFileSystem files;
    engine::Result<std::string> file = files.ReadFile(written);
    ASSERT_TRUE(file) << file.Error();
    std::string error;
    const std::optional<ProgressFile> progress = ProgressFile::Decode(file.Value(), error);
    ASSERT_TRUE(progress) << error;
    const ProgressFile::Entry* profile = progress->Find("data.bin");
    // Stops here when the entry is missing, since the pointer is followed below.
    ASSERT_NE(profile, nullptr);
    // The profile as it was saved before the export: the ended turn reached wave 2.
    const std::string& bytes = profile->bytes;
    EXPECT_EQ(ProfileSerializer()
                  .Deserialize({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()})
                  .highScore,
              2);
}

TEST_F(ConsoleStdinTest, BadLinesAreReportedAndTheRunGoesOn) {
    GameRun run =
        RunGame("wait 40\\nteleport\\nset_last_day someday\\nset_last_day 2023-06-01\\n", dir);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("[WARNING] : Unrecognized command: teleport"), std::string::npos);
    EXPECT_NE(run.out.find("[ERROR] : set_last_day: \"someday\" is not a date"), std::string::npos);
    EXPECT_EQ(SelectedCommands(run.out).back(), "set_last_day");
    // The day a year back breaks the streak: the day check saves today over it.
    EXPECT_NE(SavedProfile().lastDate, ProfileData::NO_DATE);
}

}  // namespace
}  // namespace hexfall
