/*
 * Steps a hand-driven frame clock to check when a cooldown ends and what its coefficient shows.
 * The clock moves only through BeginFrame, and the cooldown notices the new time only on Tick.
 */
#include <gtest/gtest.h>

#include "engine/core/FrameClock.h"
#include "framework/timing/Cooldown.h"

namespace Vellum {
namespace {

TEST(CooldownTest, RunsOutStrictlyAfterItsTimeAndRaisesOnce) {
    engine::FrameClock clock;
    Cooldown cd(clock, 2.0f);
    int raised = 0;
    auto sub = cd.OnCooldown.Subscribe([&](Cooldown&) { ++raised; });
    EXPECT_TRUE(cd.IsAvailable());
    EXPECT_EQ(cd.Coef(), 1.0f);
    cd.Begin();
    clock.BeginFrame(1.0);
    cd.Tick();
    EXPECT_FALSE(cd.IsAvailable());
    EXPECT_FLOAT_EQ(cd.Coef(), 0.5f);
    clock.BeginFrame(1.0);
    cd.Tick();
    EXPECT_FALSE(cd.IsAvailable()) << "exactly 2 s is not enough";
    EXPECT_EQ(raised, 0);
    clock.BeginFrame(0.25);
    cd.Tick();
    // At 2.25 s the event was raised; this tick at 2.5 s shows it is not raised again.
    clock.BeginFrame(0.25);
    cd.Tick();
    EXPECT_TRUE(cd.IsAvailable());
    EXPECT_EQ(cd.Coef(), 1.0f);
    EXPECT_EQ(raised, 1);
}

TEST(CooldownTest, PausedTimeIsCountedOnTheFirstTickAfterUnpause) {
    engine::FrameClock clock;
    Cooldown cd(clock, 10.0f);
    cd.Begin();
    cd.Pause();
    clock.BeginFrame(3.0);
    cd.Tick();
    EXPECT_EQ(cd.Coef(), 0.0f);
    cd.Unpause();
    // No new frame is begun, yet the 3 paused seconds now count: 3 / 10 = 0.3.
    cd.Tick();
    EXPECT_FLOAT_EQ(cd.Coef(), 0.3f);
    cd.Stop();
    EXPECT_TRUE(cd.IsAvailable());
}

}  // namespace
}  // namespace Vellum
