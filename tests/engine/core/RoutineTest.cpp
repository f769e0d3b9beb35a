/*
 * Checks how coroutines started on a component are suspended, resumed and stopped by the host's
 * frames. A routine runs up to its first wait inside StartRoutine, and after that the frames the
 * host runs move it on, so a loop that waits for the next frame counts one pass at the start plus
 * one per frame. The routines note their progress in variables outside themselves, which the tests
 * read between frames.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/core/Host.h"

namespace engine::test {
namespace {

class RoutineTest : public ::testing::Test {
protected:
    Host host;  // fixed 1/60 s frames
    Scene& scene = host.GetScene();
    Component& owner = scene.CreateObject("owner").AddComponent<Component>();
    std::vector<long> resumedAt;  // frame counts at which the routine got past its wait

    Routine WaitThenNote(float seconds) {
        co_await WaitForSeconds{seconds};
        resumedAt.push_back(scene.Clock().FrameCount());
    }
};

struct WaitCase {
    float seconds;
    long expectedFrame;  // first frame at which `seconds` of frame time have passed
};

class RoutineWaitTest : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaitTest, WaitResumesOnTheFirstFrameAtWhichTheTimeHasPassed) {
    host.RunFrame();  // started from frame 1, at time 1/60
    owner.StartRoutine(WaitThenNote(GetParam().seconds));
    host.RunFrames(200);
    EXPECT_EQ(resumedAt, std::vector<long>{GetParam().expectedFrame});
}

INSTANTIATE_TEST_SUITE_P(Durations, RoutineWaitTest,
                         ::testing::Values(WaitCase{0.0f, 2}, WaitCase{1.0f / 60.0f, 2},
                                           WaitCase{0.02f, 3}, WaitCase{0.5f, 31},
                                           WaitCase{1.0f, 61}, WaitCase{2.5f, 151}));

TEST_F(RoutineTest, StartingRunsToTheFirstWaitImmediately) {
    std::vector<std::string> steps;
    // The closure needs a name because the coroutine reads its captures through it on each resume;
    // a temporary closure would be gone by then.
    auto routine = [&]() -> Routine {
        steps.push_back("before");
        co_await NextFrame{};
        steps.push_back("after");
    };
    owner.StartRoutine(routine());
    EXPECT_EQ(steps, std::vector<std::string>{"before"});
    host.RunFrame();
    EXPECT_EQ(steps, (std::vector<std::string>{"before", "after"}));
}

TEST_F(RoutineTest, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
    // Static because the recorder writes to it when the host is torn down, after the test body's
    // locals are gone.
    static Journal journal;
    journal.clear();
    auto& r = scene.CreateObject("r").AddComponent<Recorder>(journal, "r");
    auto routine = [&]() -> Routine {
        co_await EndOfFrame{};
        journal.push_back("endOfFrame");
        // A wait begun at the end of a frame lasts until the end of the next, not of the same one.
        co_await EndOfFrame{};
        journal.push_back("endOfFrame2");
    };
    host.RunFrame();
    journal.clear();
    r.StartRoutine(routine());
    host.RunFrame();
    EXPECT_EQ(journal, (Journal{"r.Update", "r.LateUpdate", "endOfFrame"}));
    host.RunFrame();
    EXPECT_EQ(journal.back(), "endOfFrame2");
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheOwnerStopsItsRoutines) {
    for (bool destroy : {false, true}) {
        GameObject& o = scene.CreateObject("o");
        Component& c = o.AddComponent<Component>();
        int ticks = 0;
        auto loop = [&]() -> Routine {
            for (;;) {
                ++ticks;
                co_await NextFrame{};
            }
        };
        c.StartRoutine(loop());
        host.RunFrames(2);
        // One tick from StartRoutine and one from each of the two frames.
        EXPECT_EQ(ticks, 3);
        if (destroy)
            scene.Destroy(o);
        else
            o.SetActive(false);
        host.RunFrames(3);
        EXPECT_EQ(ticks, 3) << (destroy ? "destroy" : "deactivate");
        if (!destroy) {
            o.SetActive(true);
            host.RunFrames(2);
            EXPECT_EQ(ticks, 3) << "a stopped routine does not come back on reactivation";
        }
    }
}

TEST_F(RoutineTest, StopRoutineAndStopFromInsideItself) {
    int ticks = 0;
    RoutineHandle self;
    auto loop = [&]() -> Routine {
        for (;;) {
            // StartRoutine runs the first pass before it returns, when self is still unset, so the
            // stop has to come on a later pass. The routine then goes on to its co_await and is
            // not resumed.
            if (++ticks == 3) owner.StopRoutine(self);
            co_await NextFrame{};
        }
    };
    self = owner.StartRoutine(loop());
    host.RunFrames(10);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(scene.Routines().IsRunning(self));
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheParentGoesOn) {
    std::vector<std::string> steps;
    auto child = [&]() -> Routine {
        steps.push_back("child start");
        co_await WaitForSeconds{0.1f};
        steps.push_back("child end");
    };
    auto parent = [&]() -> Routine {
        co_await child();
        // 0.1 s is six frames of 1/60 s, and the parent goes on in the same frame as the child
        // ends.
        steps.push_back("parent after " + std::to_string(scene.Clock().FrameCount()));
    };
    owner.StartRoutine(parent());
    host.RunFrames(10);
    EXPECT_EQ(steps, (std::vector<std::string>{"child start", "child end", "parent after 6"}));
}

TEST_F(RoutineTest, StoppingAParentDestroysTheAwaitedChild) {
    bool childFinished = false;
    struct Guard {
        bool* destroyed;
        // The guard lives in the child's coroutine frame, so its destructor tells when that frame
        // is destroyed, even though the code after the wait is not reached.
        ~Guard() { *destroyed = true; }
    };
    bool childFrameDestroyed = false;
    auto child = [&]() -> Routine {
        Guard g{&childFrameDestroyed};
        co_await WaitForSeconds{10.0f};
        childFinished = true;
    };
    auto parent = [&]() -> Routine { co_await child(); };
    RoutineHandle h = owner.StartRoutine(parent());
    host.RunFrame();
    owner.StopRoutine(h);
    EXPECT_TRUE(childFrameDestroyed);
    EXPECT_FALSE(childFinished);
}

TEST_F(RoutineTest, TimeScaleZeroHoldsScaledWaitsButNotRealOnes) {
    bool scaledDone = false, realDone = false;
    auto scaled = [&]() -> Routine {
        co_await WaitForSeconds{0.1f};
        scaledDone = true;
    };
    auto real = [&]() -> Routine {
        co_await WaitForRealSeconds{0.1f};
        realDone = true;
    };
    host.Clock().SetTimeScale(0.0f);
    owner.StartRoutine(scaled());
    owner.StartRoutine(real());
    host.RunFrames(20);
    EXPECT_FALSE(scaledDone);
    EXPECT_TRUE(realDone);
}

TEST_F(RoutineTest, ExceptionInARoutineEndsOnlyThatRoutine) {
    int survivor = 0;
    auto bad = [&]() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("broken routine");
    };
    auto good = [&]() -> Routine {
        for (;;) {
            ++survivor;
            co_await NextFrame{};
        }
    };
    owner.StartRoutine(bad());
    owner.StartRoutine(good());
    host.RunFrames(3);
    // One count at the start and three from the frames, the first of which saw the other routine
    // throw.
    EXPECT_EQ(survivor, 4);
    EXPECT_EQ(scene.Routines().Count(), 1u);
}

}  // namespace
}  // namespace engine::test
