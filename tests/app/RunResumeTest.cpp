// A run killed mid-game and resumed from its kept file goes on where it stopped: the bot plays
// the same shots on the same field, and an unusable file is set aside.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/platform/FakePlatform.h"
#include "gameplay/KeptRun.h"
#include "gameplay/RunKeeper.h"
#include "tests/app/GameSceneFixture.h"

namespace hexfall::test {
namespace {

const std::filesystem::path RUN_FILE = std::filesystem::path("/data") / RunKeeper::FILE_NAME;

/// The kept run at each end of turn, by wave, as the file showed it after every frame.
using Turns = std::map<int, KeptRun>;

std::string FileText(engine::FakePlatform& platform) {
    auto read = platform.files.ReadBounded(RUN_FILE, RunKeeper::MAX_BYTES);
    return read ? read.bytes : std::string();
}

/// Plays frames until the kept run reaches `untilWave` (or `maxFrames` pass), noting each turn.
void PlayTurns(GameSceneFixture& game, int untilWave, long maxFrames, Turns& turns) {
    std::string last = FileText(game.platform);
    for (long i = 0; i < maxFrames && !game.host->QuitRequested(); ++i) {
        game.host->RunFrame();
        const std::string now = FileText(game.platform);
        if (now == last || now.empty()) continue;
        last = now;
        std::string error;
        auto run = KeptRun::Decode(now, error);
        ASSERT_TRUE(run) << error;
        turns[run->wavesCount] = *run;
        if (run->wavesCount >= untilWave) return;
    }
}

TEST(RunResume, AKilledRunGoesOnAsTheUninterruptedOne) {
    constexpr std::uint32_t SEED = 7;
    constexpr int KILL_AT = 4;
    constexpr int LAST = KILL_AT + 1;
    constexpr long FRAMES = 60 * 60 * 10;

    Turns uninterrupted;
    {
        GameSceneFixture game(1, SEED);
        PlayTurns(game, LAST, FRAMES, uninterrupted);
    }
    ASSERT_TRUE(uninterrupted.count(LAST)) << "the bot's game ended before wave " << LAST;

    engine::FakePlatform disk;
    Turns before;
    std::string keptAtKill;
    {
        GameSceneFixture game(1, SEED, &disk);
        PlayTurns(game, KILL_AT, FRAMES, before);
        keptAtKill = FileText(disk);
    }
    ASSERT_EQ(before.at(KILL_AT), uninterrupted.at(KILL_AT));
    // A kill runs no quit handler: the file is what the last end of turn wrote.
    ASSERT_TRUE(disk.files.WriteAtomic(RUN_FILE, keptAtKill));

    Turns after;
    {
        GameSceneFixture game(1, SEED, &disk);
        PlayTurns(game, LAST, FRAMES, after);
    }
    // The first turn after the resume ends on the very field, counters and draws of the
    // uninterrupted run. (Later turns may part: the physics world is rebuilt, and Box2D's
    // contact order follows its own history, which no file holds.)
    const int next = KILL_AT + 1;
    ASSERT_TRUE(after.count(next)) << "the resumed run never reached wave " << next;
    EXPECT_EQ(after.at(next).cells, uninterrupted.at(next).cells);
    EXPECT_EQ(after.at(next), uninterrupted.at(next));
    EXPECT_EQ(after.begin()->first, next) << "the resumed run started over";
}

}  // namespace
}  // namespace hexfall::test

namespace hexfall::test {
namespace {

TEST(RunResume, AnUnusableFileIsSetAsideAndANewGameStarts) {
    engine::FakePlatform disk;
    ASSERT_TRUE(disk.files.CreateFolders("/data"));
    ASSERT_TRUE(disk.files.WriteAtomic(RUN_FILE, "{\"format\":\"hexfall-kept-run\",\"vers"));
    GameSceneFixture game(1, 3, &disk);
    game.Play(5);
    auto* keeper = game.host->GetScene().FindObjectOfType<RunKeeper>();
    ASSERT_NE(keeper, nullptr);
    EXPECT_FALSE(keeper->CanResume());
    EXPECT_EQ(FileText(disk), "");
    const auto aside = std::filesystem::path("/data") / "run.json.corrupt-1";
    EXPECT_TRUE(disk.files.Exists(aside));
}

}  // namespace
}  // namespace hexfall::test
