#include <gtest/gtest.h>

#include "tests/app/run/GameSceneFixture.h"
#include "engine/log/Log.h"
#include "engine/log/MemorySink.h"
#include "framework/pool/ObjectPool.h"
#include "gameplay/Bomb.h"
#include "gameplay/Bubble.h"

namespace hexfall::test {
namespace {

// Many games in a row: pools stay bounded and nothing is logged as an error. Labelled "soak"
// and left out of the default run.
TEST(GameSceneSoak, HundredGames) {
    auto log = std::make_shared<engine::MemorySink>();
    engine::ScopedLogSink attached(log);
    GameSceneFixture game(100, 11);
    game.Play(60L * 60 * 60 * 100);
    ASSERT_EQ(game.Report()->Games().size(), 100u);
    auto* pool = Vellum::ObjectPool::Instance(game.host->GetScene());
    ASSERT_NE(pool, nullptr);
    EXPECT_LT(pool->Objects(typeid(Bubble)).size(), 400u);
    EXPECT_LT(pool->Objects(typeid(Bomb)).size(), 600u);
    for (const engine::LogLine& line : log->Lines())
        ASSERT_NE(line.severity, engine::LogSeverity::Error) << line.text;
}

}  // namespace
}  // namespace hexfall::test
