/*
 * Steps the scene's tween runner frame by frame and checks in which frame events are raised, which
 * values show, and what happens when tweens or objects come and go in the middle of a step. Since
 * the runner exists before frame 1 and a frame lasts 1/60 s, a duration converts directly to a
 * frame number: 0.1 s ends in frame 6, 1 s in frame 60. Record notes the frame number of an event
 * in a vector, and the tests compare that vector whole, which checks both the moment and that the
 * event came once. Many tests act from inside a listener, because that is when the runner is
 * walking its lists.
 */
#include "framework/tweens/TweenManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/log/MemorySink.h"
#include "framework/tweens/EaseFunction.h"
#include "tests/framework/tweens/TweenTestScene.h"

namespace Vellum::Tweens::testing {
namespace {

using engine::Vec3;

class RunnerTest : public TweenScene {
protected:
    // Between calls to Frames this is still the number of the last frame run, so an event raised
    // directly by the test body is noted under that frame.
    long Frame() { return host.Clock().FrameCount(); }
    static Vec3 Pos(engine::GameObject& o) { return o.GetTransform().Position(); }
    /// Notes the frames an event is raised in.
    void Record(engine::Event<Tween&>& event, std::vector<long>& frames) {
        // The vector is captured by reference and has to outlive every raise of the event.
        event.Subscribe([this, &frames](Tween&) { frames.push_back(Frame()); });
    }
};

TEST_F(RunnerTest, IsTheSceneSingleInstanceOnItsOwnObject) {
    EXPECT_EQ(TweenManager::Instance(scene), &runner);
    EXPECT_EQ(runner.GetGameObject().Name(), "(singleton) Vellum::Tweens::TweenManager");
    EXPECT_EQ(scene.FindObjectsOfType<TweenManager>().size(), 1u);
}

TEST_F(RunnerTest, LinearMoveShowsTheStartFirstAndLandsExactlyWhenOneSecondHasRun) {
    auto& ball = Make("ball");
    ball.GetTransform().SetPosition({1, 2, 0});
    const Vec3 dest{7, -4, 3};
    auto tween = runner.DoLinearMoveTween(ball, dest, 1.0f);
    std::vector<long> finished;
    Record(tween->OnTweenFinished, finished);

    // A tween is applied before its time counts: frame n shows (n - 1)/60 of this move, so frame 1
    // shows the start and frame 59 shows 58/60. In frame 60 the full second has run and the exact
    // destination is set, which is why the checks there can use equality.
    Frames(1);
    EXPECT_EQ(Pos(ball), Vec3(1, 2, 0)) << "the first frame shows the start";
    Frames(30);  // frame 31 shows the progress of 30 frames
    // Halfway: x = 1 + 0.5 * 6 = 4 and y = 2 - 0.5 * 6 = -1.
    EXPECT_NEAR(Pos(ball).x, 4.0f, 1e-4f);
    EXPECT_NEAR(Pos(ball).y, -1.0f, 1e-4f);
    Frames(28);  // frame 59
    EXPECT_NE(Pos(ball), dest);
    EXPECT_TRUE(finished.empty());
    Frames(1);  // frame 60: 1 s has run
    EXPECT_EQ(Pos(ball), dest);
    // Braces give one element, 60; parentheses would give sixty zeros.
    EXPECT_EQ(finished, std::vector<long>{60});
    EXPECT_TRUE(tween->IsFinished());
    EXPECT_TRUE(tween->HasTweenFinished());
    // Further frames must neither raise the event again nor keep the tween registered.
    Frames(5);
    EXPECT_EQ(finished.size(), 1u);
    EXPECT_EQ(runner.TotalTweenCount(), 0u);
}

TEST_F(RunnerTest, DelayedMoveStartsWhenTheDelayRunsOutAndReadsItsStartThen) {
    auto& ball = Make("ball");
    auto tween = runner.DoLinearMoveTween(ball, {10, 0, 0}, 1.0f, 0.5f);
    std::vector<long> started, finished;
    Record(tween->OnTweenStarted, started);
    Record(tween->OnTweenFinished, finished);

    Frames(10);
    // The start must be read when the delay runs out. A start stored when the tween was made would
    // pull the ball back from x = 4.
    ball.GetTransform().SetPosition({4, 0, 0});  // moved after the tween was made
    Frames(19);                                  // frame 29: 0.483 s
    EXPECT_TRUE(started.empty());
    EXPECT_FALSE(tween->IsStarted());
    EXPECT_EQ(Pos(ball), Vec3(4, 0, 0));
    Frames(1);  // frame 30: 0.5 s
    EXPECT_EQ(started, std::vector<long>{30});
    EXPECT_EQ(tween->Start(), Vec3(4, 0, 0));
    EXPECT_EQ(Pos(ball), Vec3(4, 0, 0));
    Frames(1);
    EXPECT_GT(Pos(ball).x, 4.0f);
    // The start frame counts as the first of the 60 frames, so the move covers frames 30 to 89.
    Frames(58);  // frame 89: one second of updates since the start frame
    EXPECT_EQ(finished, std::vector<long>{89});
    EXPECT_EQ(Pos(ball), Vec3(10, 0, 0));
}

TEST_F(RunnerTest, ClearTweensRaisesEveryFinishedEventAndLeavesValuesWhereTheyAre) {
    auto& ball = Make("ball");
    auto move = runner.DoLinearMoveTween(ball, {10, 0, 0}, 1.0f);
    auto scale = runner.DoScaleTween(&EaseFunction::QuadOut, ball, {3, 3, 3}, 1.0f);
    std::vector<long> moveDone, scaleDone;
    Record(move->OnTweenFinished, moveDone);
    Record(scale->OnTweenFinished, scaleDone);
    // Stops both tweens well short of their 60 frames, so a jump to the end value on clearing
    // would show.
    Frames(20);
    const Vec3 position = Pos(ball), size = ball.GetTransform().LocalScale();

    runner.ClearTweens(ball);
    // The events are raised inside ClearTweens, not in the next step, so they carry frame 20.
    EXPECT_EQ(moveDone, std::vector<long>{20});
    EXPECT_EQ(scaleDone, std::vector<long>{20});
    EXPECT_EQ(runner.TweenCount(ball), 0u);
    Frames(30);
    EXPECT_EQ(Pos(ball), position);
    EXPECT_EQ(ball.GetTransform().LocalScale(), size);
    EXPECT_EQ(moveDone.size(), 1u);
    EXPECT_EQ(scaleDone.size(), 1u);
}

TEST_F(RunnerTest, ObjectsAnimatedAgainStepInTheOrderTheyWereFirstAnimated) {
    auto& first = Make("first");
    auto& second = Make("second");
    runner.DoLinearMoveTween(first, {1, 0, 0}, 0.1f);
    runner.DoLinearMoveTween(second, {1, 0, 0}, 0.1f);
    // Both moves end in frame 6; the extra frames make sure that neither object has a tween left.
    Frames(10);
    ASSERT_EQ(runner.TotalTweenCount(), 0u);

    // Both lists went idle; animated again in the other order, they still step first-made first.
    std::vector<std::string> order;
    // With a duration of 0 a tween starts, lands and finishes in its first step, so one frame is
    // enough to see the order. If the order followed these two calls, "second" would come first.
    auto later = runner.DoLinearMoveTween(second, {0, 5, 0}, 0.0f);
    auto earlier = runner.DoLinearMoveTween(first, {0, 5, 0}, 0.0f);
    later->OnTweenFinished.Subscribe([&](Tween&) { order.push_back("second"); });
    earlier->OnTweenFinished.Subscribe([&](Tween&) { order.push_back("first"); });
    Frames(1);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(Pos(first), Vec3(0, 5, 0));
    EXPECT_EQ(Pos(second), Vec3(0, 5, 0));
}

TEST_F(RunnerTest, ClearTweensOnAnObjectWithoutTweensDoesNothing) {
    auto& idle = Make("idle");
    runner.ClearTweens(idle);
    Frames(1);
    EXPECT_EQ(runner.TotalTweenCount(), 0u);
}

TEST_F(RunnerTest, MoveFollowingAMovingTransformEndsExactlyOnIt) {
    auto& follower = Make("follower");
    auto& target = Make("target");
    target.GetTransform().SetPosition({5, 5, 0});
    auto tween =
        runner.DoMoveTween(&EaseFunction::CubicInOut, follower, target.GetTransform(), 0.5f);
    // The target moves before each frame, so the destination has to be read afresh in every step.
    // The limit of 100 frames ends the loop if the tween never finishes.
    while (!tween->IsFinished() && Frame() < 100) {
        target.GetTransform().Translate({0.25f, -0.1f, 0});
        Frames(1);
    }
    // 0.5 s is 30 frames, by which time the target has gone from (5, 5, 0) to about (12.5, 2, 0).
    // The follower must end there and not at the place the target had when the tween was made.
    EXPECT_EQ(Frame(), 30);
    EXPECT_EQ(Pos(follower), Pos(target));
    EXPECT_EQ(tween->Destination(), Pos(target));
}

TEST_F(RunnerTest, LocalMoveFollowingATransformTakesItsWorldPositionAsLocal) {
    auto& parent = Make("parent");
    parent.GetTransform().SetPosition({100, 0, 0});
    auto& follower = Make("follower", &parent);
    auto& target = Make("target");
    target.GetTransform().SetPosition({3, 4, 0});
    // The last argument selects local space. The target's world position (3, 4, 0) is used
    // unconverted as the local position, so under a parent at x = 100 the follower ends at world x
    // = 103.
    runner.DoMoveTween(&EaseFunction::Linear, follower, target.GetTransform(), 0.1f, 0.0f, true);
    Frames(6);
    EXPECT_EQ(follower.GetTransform().LocalPosition(), Vec3(3, 4, 0));
    EXPECT_EQ(Pos(follower), Vec3(103, 4, 0));
}

TEST_F(RunnerTest, SequenceRegistersEachTweenWhenThePreviousOneHasRunItsTime) {
    auto& a = Make("a");
    auto& b = Make("b");
    // Built without the runner, so that the listeners are in place before SequenceTweens registers
    // the first tween.
    auto first = std::make_shared<MoveTween>(&EaseFunction::Linear, a, Vec3{1, 0, 0}, 0.2f);
    auto second = std::make_shared<ScaleTween>(&EaseFunction::Linear, b, Vec3{2, 2, 2}, 0.3f);
    std::vector<long> firstDone, secondStarted, secondDone;
    Record(first->OnTweenFinished, firstDone);
    Record(second->OnTweenStarted, secondStarted);
    Record(second->OnTweenFinished, secondDone);

    runner.SequenceTweens({first, second});
    EXPECT_EQ(runner.TweenCount(a), 1u) << "the first one is registered inside the call";
    EXPECT_EQ(runner.TweenCount(b), 0u);
    Frames(11);
    EXPECT_EQ(runner.TweenCount(b), 0u);
    Frames(1);  // frame 12: 0.2 s after the first was registered
    EXPECT_EQ(firstDone, std::vector<long>{12});
    EXPECT_EQ(runner.TweenCount(b), 1u);
    Frames(1);
    // Registered during the step of frame 12, the second tween first advances in frame 13. Its 0.3
    // s are 18 frames, 13 to 30.
    EXPECT_EQ(secondStarted, std::vector<long>{13});
    Frames(20);
    EXPECT_EQ(secondDone, std::vector<long>{30});
    EXPECT_EQ(b.GetTransform().LocalScale(), Vec3(2, 2, 2));
}

// Where a finished listener puts its new tween: on its own object, on an object whose list the
// step has still to walk, or on an object the runner has never seen.
enum class AddedOn { SAME_OBJECT, LATER_OBJECT, NEW_OBJECT };

class AddFromListenerTest : public RunnerTest, public ::testing::WithParamInterface<AddedOn> {};

// The rule under test: a tween made while the runner is stepping joins in the next frame, wherever
// it was added. `first` ends in frame 6, so the new tweens must start in frame 7, even on an
// object whose list is only reached later in frame 6.
TEST_P(AddFromListenerTest, TweenMadeByAListenerWaitsForTheNextFrameAndSurvives) {
    auto& ball = Make("ball");
    auto& later = Make("later");
    // The ball's list still has this one to walk after `first` has ended.
    runner.DoRotationTween(&EaseFunction::Linear, ball, engine::Quat::FromEuler({0, 0, 90}), 10.0f);
    auto first = runner.DoLinearMoveTween(ball, {1, 0, 0}, 0.1f);
    // Give `later` a list after the ball's, still running when the ball's tween ends.
    runner.DoLinearMoveTween(later, {0, 5, 0}, 1.0f);
    std::vector<engine::GameObject*> fresh;
    // The objects exist before the step; only their tween lists are new when the listener runs.
    for (int i = 0; i < 64; ++i) fresh.push_back(&Make("fresh " + std::to_string(i)));
    std::vector<std::shared_ptr<Tween>> made;
    std::vector<long> started;
    first->OnTweenFinished.Subscribe([&](Tween&) {
        // Keeps a shared pointer to each new tween, so its state can still be read after the
        // runner has let it go.
        auto make = [&](engine::GameObject& o) {
            made.push_back(runner.DoScaleTween(&EaseFunction::Linear, o, {2, 2, 2}, 0.5f));
            Record(made.back()->OnTweenStarted, started);
        };
        switch (GetParam()) {
            case AddedOn::SAME_OBJECT:
                make(ball);
                break;
            case AddedOn::LATER_OBJECT:
                make(later);
                break;
            // Many new lists at once, so the runner's storage has to grow mid-step.
            case AddedOn::NEW_OBJECT:
                for (auto* o : fresh) make(*o);
                break;
        }
    });
    Frames(6);
    // Without these two the loops below could pass over an empty list and prove nothing.
    ASSERT_TRUE(first->IsFinished());
    ASSERT_FALSE(made.empty());
    EXPECT_TRUE(started.empty()) << "made during the step: not advanced in it";
    for (const auto& t : made) EXPECT_FALSE(t->IsStarted());
    Frames(1);
    // One 7 for each new tween, so 64 of them in the NEW_OBJECT case. Parentheses are needed here:
    // braces would mean a list of two values.
    EXPECT_EQ(started, std::vector<long>(made.size(), 7));
    // The 0.5 s run from frame 7 to frame 36; this goes to frame 37.
    Frames(30);
    for (const auto& t : made) {
        EXPECT_TRUE(t->IsFinished());
        EXPECT_EQ(t->ToTween()->GetTransform().LocalScale(), Vec3(2, 2, 2));
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, AddFromListenerTest,
                         ::testing::Values(AddedOn::SAME_OBJECT, AddedOn::LATER_OBJECT,
                                           AddedOn::NEW_OBJECT),
                         [](const auto& info) {
                             switch (info.param) {
                                 case AddedOn::SAME_OBJECT:
                                     return "SameObject";
                                 case AddedOn::LATER_OBJECT:
                                     return "LaterObject";
                                 default:
                                     return "NewObject";
                             }
                         });

TEST_F(RunnerTest, ListenerClearingAnObjectLaterInTheStepStopsItInThatFrame) {
    auto& first = Make("first");
    auto& later = Make("later");
    // Made before the victim, so its object is stepped first and the listener runs before `later`
    // is reached.
    auto trigger = runner.DoLinearMoveTween(first, {1, 0, 0}, 0.1f);  // ends in frame 6
    auto victim = runner.DoLinearMoveTween(later, {10, 0, 0}, 1.0f);
    std::vector<long> victimDone;
    Record(victim->OnTweenFinished, victimDone);
    trigger->OnTweenFinished.Subscribe([&](Tween&) { runner.ClearTweens(later); });
    Frames(5);
    // Taken after frame 5. If the runner went on to step the cleared tween in frame 6, the
    // position would differ.
    const Vec3 before = Pos(later);
    Frames(1);
    EXPECT_EQ(victimDone, std::vector<long>{6});
    EXPECT_EQ(Pos(later), before) << "a cleared tween is not advanced any more";
    Frames(3);
    EXPECT_EQ(Pos(later), before);
    EXPECT_EQ(runner.TotalTweenCount(), 0u);
}

TEST_F(RunnerTest, StartListenerClearingItsOwnObjectEndsTheTweenWithoutApplyingIt) {
    auto& ball = Make("ball");
    ball.GetTransform().SetPosition({2, 0, 0});
    auto scale = runner.DoScaleTween(&EaseFunction::Linear, ball, {5, 5, 5}, 1.0f);
    // The delay of 0.1 s runs out in frame 6, when the scale has already been running for five
    // frames.
    auto move = runner.DoLinearMoveTween(ball, {9, 0, 0}, 1.0f, 0.1f);
    std::vector<long> moveDone, scaleDone;
    Record(move->OnTweenFinished, moveDone);
    Record(scale->OnTweenFinished, scaleDone);
    move->OnTweenStarted.Subscribe([&](Tween&) { runner.ClearTweens(ball); });
    Frames(5);
    // Read before the frame that clears. The scale must not advance in frame 6 either, although it
    // was registered before the move.
    const Vec3 size = ball.GetTransform().LocalScale();
    Frames(1);  // the move starts and clears both
    EXPECT_EQ(moveDone, std::vector<long>{6});
    EXPECT_EQ(scaleDone, std::vector<long>{6});
    // The start listener ended the move, so the step must not go on to apply it after the event.
    EXPECT_EQ(Pos(ball), Vec3(2, 0, 0));
    Frames(2);
    EXPECT_EQ(ball.GetTransform().LocalScale(), size);
}

TEST_F(RunnerTest, ObjectDestroyedByAListenerHasItsTweensDroppedWithoutEvents) {
    auto& trigger = Make("trigger");
    auto& doomed = Make("doomed");
    auto end = runner.DoLinearMoveTween(trigger, {1, 0, 0}, 0.1f);
    auto doomedMove = runner.DoLinearMoveTween(doomed, {10, 0, 0}, 1.0f);
    // The delay keeps this one waiting in frame 6, so both a running and a waiting tween lose
    // their object.
    auto doomedScale = runner.DoScaleTween(&EaseFunction::Linear, doomed, {2, 2, 2}, 1.0f, 0.5f);
    std::vector<long> doomedDone;
    Record(doomedMove->OnTweenFinished, doomedDone);
    Record(doomedScale->OnTweenFinished, doomedDone);
    end->OnTweenFinished.Subscribe([&](Tween&) { scene.Destroy(doomed); });
    Frames(6);  // destroyed in this frame, released at its end
    // The object's memory is gone by now, so the runner must have dropped both tweens without
    // using it.
    Frames(3);
    EXPECT_TRUE(doomedDone.empty());
    EXPECT_TRUE(doomedMove->IsFinished());
    EXPECT_TRUE(doomedScale->IsFinished());
    // Finished tweens can outlive their object; they give null for it and no dangling pointer.
    EXPECT_EQ(doomedMove->ToTween(), nullptr);
    EXPECT_EQ(runner.TotalTweenCount(), 0u);
}

// Destroys its target in its Update, before the runner's; a later probe reads the doomed object
// (still in memory until the end of the frame) to see whether the runner touched it.
class Destroyer : public engine::Component {
public:
    int ExecutionOrder() const override { return -1; }
    void Update() override {
        // Acts in one frame only, so the object is destroyed once and the pointer is not used
        // after its release.
        if (target && Clock().FrameCount() == frame) GetScene().Destroy(*target);
    }
    engine::GameObject* target = nullptr;
    long frame = 0;
};

class PositionProbe : public engine::Component {
public:
    // LateUpdate comes after the Update of all components in the same frame, so this sees whatever
    // the runner did to the object.
    void LateUpdate() override {
        if (target && Clock().FrameCount() == frame) seen = target->GetTransform().Position();
    }
    engine::GameObject* target = nullptr;
    long frame = 0;
    Vec3 seen;
};

TEST_F(RunnerTest, ObjectDestroyedEarlierInTheFrameIsNotTouched) {
    auto& doomed = Make("doomed");
    auto tween = runner.DoLinearMoveTween(doomed, {10, 0, 0}, 1.0f);
    auto& watcher = Make("watcher");
    auto& destroyer = watcher.AddComponent<Destroyer>();
    auto& probe = watcher.AddComponent<PositionProbe>();
    destroyer.target = probe.target = &doomed;
    // Both must act in the same frame: the doomed object can still be read in frame 10, but no
    // longer in the next one.
    destroyer.frame = probe.frame = 10;
    Frames(9);
    const Vec3 before = Pos(doomed);
    Frames(1);
    // One more step would have moved the object by a sixtieth of the distance, so equality shows
    // that frame 10 left it alone.
    EXPECT_EQ(probe.seen, before);
    EXPECT_TRUE(tween->IsFinished());
    Frames(2);
    EXPECT_EQ(runner.TotalTweenCount(), 0u);
}

TEST_F(RunnerTest, FinishTweenRaisesOnceEvenFromItsOwnListenerAndKeepsTheValue) {
    auto& ball = Make("ball");
    auto tween = runner.DoLinearMoveTween(ball, {10, 0, 0}, 1.0f);
    int raised = 0;
    tween->OnTweenFinished.Subscribe([&](Tween& t) {
        ++raised;
        EXPECT_FALSE(t.IsFinished()) << "marked finished after its listeners ran";
        // The tween is not yet marked finished here, so this nested call has to be stopped by
        // other means than IsFinished, or it would raise the event without end.
        t.FinishTween();
    });
    Frames(10);
    const Vec3 position = Pos(ball);
    tween->FinishTween();
    tween->FinishTween();
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(tween->IsFinished());
    // IsFinished says the tween is over; HasTweenFinished says its time has run out. After 10 of
    // 60 frames only the first holds.
    EXPECT_FALSE(tween->HasTweenFinished());
    Frames(5);
    EXPECT_EQ(Pos(ball), position);
    EXPECT_EQ(raised, 1);
}

TEST_F(RunnerTest, ThrowingListenerIsLoggedAndTheOtherTweensCarryOn) {
    auto sink = std::make_shared<engine::MemorySink>();
    auto sinkId = engine::Log::AddSink(sink);
    auto& a = Make("a");
    auto& b = Make("b");
    auto bad = runner.DoLinearMoveTween(a, {1, 0, 0}, 0.1f);
    auto good = runner.DoLinearMoveTween(b, {1, 0, 0}, 0.2f);
    int raised = 0;
    bad->OnTweenFinished.Subscribe([&](Tween&) {
        ++raised;
        throw std::runtime_error("listener broke");
    });
    // Covers both ends, frame 6 for a and frame 12 for b, so b has to go on for six frames after
    // the exception.
    Frames(12);
    engine::Log::RemoveSink(sinkId);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(bad->IsFinished());
    // The value is applied before the finished event, so the exception cannot keep a from its
    // destination.
    EXPECT_EQ(Pos(a), Vec3(1, 0, 0));
    EXPECT_TRUE(good->IsFinished());
    EXPECT_EQ(Pos(b), Vec3(1, 0, 0));
    EXPECT_TRUE(sink->Contains(engine::LogSeverity::Error, "listener broke"));
}

TEST_F(RunnerTest, ListenersAreLetGoOnceTheTweenHasFinished) {
    auto& ball = Make("ball");
    auto tween = runner.DoLinearMoveTween(ball, {1, 0, 0}, 0.1f);
    // A listener that keeps its own tween alive would leak it through the cycle.
    std::weak_ptr<MoveTween> watch = tween;
    tween->OnTweenFinished.Subscribe([tween](Tween&) {});
    // Drops the test's own reference. What remains is held by the runner and by the listener's
    // copy, and both have to go after frame 6 for the weak pointer to expire.
    tween.reset();
    Frames(8);
    EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace Vellum::Tweens::testing
