/*
 * Checks delayed and repeating callbacks by recording the frame number on which each one runs. The
 * static calls put a Delayable helper on the holder object, and the host's frames drive it until
 * its work is done. Counting the helpers left on the holder shows which of them remove themselves.
 */
#include <gtest/gtest.h>

#include "engine/core/Host.h"
#include "framework/timing/Delayable.h"

namespace Vellum {
namespace {

class DelayableTest : public ::testing::Test {
protected:
    engine::Host host;  // 1/60 s frames
    // Created from host's scene, so host has to be declared first.
    engine::GameObject& holder = host.GetScene().CreateObject("holder");
    std::vector<long> calls;  // frame of each callback

    void Note() { calls.push_back(host.Clock().FrameCount()); }
    std::size_t Helpers() const { return holder.GetComponents<Delayable>().size(); }
};

TEST_F(DelayableTest, ZeroDelayRunsInsideTheCallAndKeepsTheHelper) {
    Delayable::StartWithDelay(holder, 0.0f, [&] { Note(); });
    EXPECT_EQ(calls, std::vector<long>{0});
    host.RunFrames(2);
    EXPECT_EQ(Helpers(), 1u);
}

TEST_F(DelayableTest, DelayRunsOnTheFirstFrameThatReachesItThenTheHelperIsGone) {
    Delayable::StartWithDelay(holder, 0.5f, [&] { Note(); });
    host.RunFrames(40);
    // At 60 frames a second, 0.5 s is reached on frame 30; the ten extra frames show that it does
    // not repeat.
    EXPECT_EQ(calls, std::vector<long>{30});
    EXPECT_EQ(Helpers(), 0u);
    EXPECT_TRUE(holder.ActiveInHierarchy()) << "only the helper goes, not its host object";
}

TEST_F(DelayableTest, RestartingReplacesAndClearingCancels) {
    Delayable& d = holder.AddComponent<Delayable>();
    bool first = false, second = false;
    d.StartWithDelay(0.1f, [&] { first = true; });
    d.StartWithDelay(0.1f, [&] { second = true; });
    // A delay of 0.1 s takes about 6 frames, so 10 are enough for either callback to have run.
    host.RunFrames(10);
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);

    Delayable& c = holder.AddComponent<Delayable>();
    bool cancelled = false;
    c.StartWithDelay(0.1f, [&] { cancelled = true; });
    c.ClearDelay();
    host.RunFrames(10);
    EXPECT_FALSE(cancelled);
    // The one left is c: d removed itself after its callback, while c never reached one.
    EXPECT_EQ(Helpers(), 1u) << "a cleared helper stays";
}

struct IntervalCase {
    int maxIterations;
    int stopOnRun;  // run of the callback that returns true; 0: never
    std::vector<std::string> expected;
};

class DelayableIntervalTest : public DelayableTest,
                              public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(DelayableIntervalTest, IntervalRunsItsCallbacksApartAndEndsAsAsked) {
    const IntervalCase& c = GetParam();
    std::vector<std::string> log;
    int runs = 0;
    Delayable::StartInterval(
        holder, 0.25f,
        [&] {
            ++runs;
            log.push_back("f" + std::to_string(host.Clock().FrameCount()));
            // runs is at least 1 here, so a stopOnRun of 0 never matches and the callback never
            // asks to stop.
            return runs == c.stopOnRun;
        },
        [&] { log.push_back("end" + std::to_string(host.Clock().FrameCount())); }, c.maxIterations);
    host.RunFrames(100);
    EXPECT_EQ(log, c.expected);
}

// An interval of 0.25 s is 15 frames. With a limit of 3 the end callback shares frame 45 with the
// last run. With -1 there is no limit, and stopping from the callback on run 2 skips the end
// callback. With 0 the end callback runs at once, on frame 0, without a single run.
INSTANTIATE_TEST_SUITE_P(Cases, DelayableIntervalTest,
                         ::testing::Values(IntervalCase{3, 0, {"f15", "f30", "f45", "end45"}},
                                           IntervalCase{-1, 2, {"f15", "f30"}},
                                           IntervalCase{0, 0, {"end0"}}));

// A zero interval ignores both the limit of 5 and the callback's false, which would otherwise ask
// for another run; both callbacks run inside the call.
TEST_F(DelayableTest, ZeroIntervalRunsBothCallbacksOnce) {
    int f = 0, e = 0;
    Delayable::StartInterval(
        holder, 0.0f,
        [&] {
            ++f;
            return false;
        },
        [&] { ++e; }, 5);
    EXPECT_EQ(f, 1);
    EXPECT_EQ(e, 1);
}

}  // namespace
}  // namespace Vellum
