/*
 * Lets the bot play full games in the undrawn scene and judges them by the run report, the log and
 * the files in memory. Each game scene is built from a seed and stepped frame by frame until the
 * run asks to quit or a frame limit is reached. One test checks that play makes progress without
 * errors, the other that a seed repeats its result.
 */
#include <gtest/gtest.h>

#include "tests/app/run/GameSceneFixture.h"
#include "engine/log/Log.h"
#include "engine/log/MemorySink.h"
#include "engine/render/Picture.h"
#include "gameplay/GameManager.h"

namespace hexfall::test {
namespace {

TEST(GameSceneTest, TheBotPlaysWholeGamesThroughTheRealScene) {
    auto log = std::make_shared<engine::MemorySink>();
    // Attached before the scene is built, so errors logged while building count too.
    engine::ScopedLogSink attached(log);
    const std::uint64_t picturesBefore = engine::Picture::DrawnCount();
    GameSceneFixture game(2, 7);
    game.Play(60 * 60 * 60);
    EXPECT_EQ(engine::Picture::DrawnCount(), picturesBefore) << "a run without a screen draws none";
    RunReport* driver = game.Report();
    ASSERT_NE(driver, nullptr);
    ASSERT_EQ(driver->Games().size(), 2u) << "both games reach their end";
    for (const RunReport::GameStats& g : driver->Games()) {
        EXPECT_GT(g.waves, 5) << "the bot survives more than a few turns";
        EXPECT_GT(g.bubblesBurst, 0);
        EXPECT_GT(g.ballsPerVolley, 1) << "multiplier bubbles add balls";
    }
    for (const engine::LogLine& line : log->Lines())
        EXPECT_NE(line.severity, engine::LogSeverity::Error) << line.text;
    // The profile counted the games and saved them.
    EXPECT_TRUE(game.platform.files.Exists("/data/data.bin"));
}

TEST(GameSceneTest, SameSeedSameGame) {
    // Each call builds and destroys its own scene; -1 stands for no finished game.
    auto wavesOf = [](std::uint32_t seed) {
        GameSceneFixture game(1, seed);
        game.Play(60 * 60 * 30);
        return game.Report()->Games().empty() ? -1 : game.Report()->Games()[0].waves;
    };
    EXPECT_EQ(wavesOf(3), wavesOf(3));
}

}  // namespace
}  // namespace hexfall::test
