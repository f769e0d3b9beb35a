// The launcher through real frames and the scripted pointer: both control schemes and their
// limits, the volley and its spacing, the end-of-volley count, pause, pending balls, the preview
// outlines and the booster-ready effects.

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "tests/gameplay/ShootingFixture.h"

namespace hexfall::shooting {
namespace {

// Drives a launcher through scripted presses, moves and releases, then reads back its aim, preview
// dots, volley state and turn count. Most tests start a game, aim from a pointer given relative to
// the launcher's own screen position, let frames run, and check what was fired or cancelled. The
// small helpers here turn launcher state into numbers the checks can compare, and the derived
// fixtures add a render surface, a UI panel or test parameters. Game time moves only as frames are
// run, so a check placed straight after a call sees the state before the next frame, and several
// tests depend on that.
class LauncherTest : public ShootingFixture {
protected:
    /// The aiming centre and the ball spawn point on the screen.
    engine::Vec2 Centre() const { return launcher->ScreenPos(); }
    engine::Vec2 SpawnPoint() const { return launcher->LauncherScreenPos(); }
    /// A DRAG pointer `distance` pixels from the centre, toward aim angle `angle` (degrees).
    engine::Vec2 DragPointer(float angle, float distance = 600.0f) const {
        // Angle 0 is straight up and positive angles lean to the left, so DragPointer(10) lies up
        // and slightly left of the centre.
        engine::Vec3 d = Trajectory::DirectionOf(angle);
        return Centre() + engine::Vec2{d.x, d.y} * distance;
    }

    float AimRotation() const {
        float z = launcher->graphicsContainer->LocalEulerAngles().z;
        // Folds the Euler angle into the signed range the tests use: a lean of 55 degrees to the
        // right read as 305 becomes -55.
        return z > 180.0f ? z - 360.0f : z;
    }
    int ShownDots() const {
        int n = 0;
        // A dot that is available is back in its pool and not on show, so the count is of the dots
        // in use.
        for (LauncherDot* d : trajectory->Dots()) n += d->IsAvailable() ? 0 : 1;
        return n;
    }
    // Both conditions are needed: a one-ball volley may already have stopped running while its
    // ball is still in the launched list.
    bool Fired() const { return launcher->IsVolleyRunning() || !launcher->LaunchedBombs().empty(); }
};

TEST_F(LauncherTest, ScreenPositionsComeFromTheMainCamera) {
    StartGame();
    EXPECT_NEAR(Centre().x, 540.0f, 1e-2f);
    EXPECT_NEAR(Centre().y, 120.0f, 1e-2f);
    EXPECT_NEAR(SpawnPoint().y, 180.0f, 1e-2f);
}

// The view drawn into a real (off-screen) surface whose letterbox changes mid-game, as a resized
// window's does: the gesture must be measured from where the launcher is now on the screen.
class LauncherViewChangeTest : public LauncherTest {
protected:
    void SetUp() override {
        // The render system is added before the base SetUp runs. The override hides that SetUp, so
        // it has to be called by hand or no launcher would exist.
        render = &scene.AddSystem<engine::RenderSystem>(scene, engine::HeadlessWindow(1080, 1920));
        render->GetRenderer().SetContentAspect(1080.0f / 1920.0f);
        LauncherTest::SetUp();
    }
    // The expected position is projected afresh through the camera on each call, so it can't share
    // a value the launcher might have kept from an earlier view.
    engine::Vec2 Projected(engine::Vec3 world) const {
        return camera->WorldToScreenPoint(world).XY();
    }
    engine::RenderSystem* render = nullptr;
};

TEST_F(LauncherViewChangeTest, ScreenPositionsAndAimFollowEveryViewChange) {
    StartGame();
    // The world positions are read once, as only the view changes in this test. Each pass projects
    // the same two points again.
    const engine::Vec3 centreWorld = launcher->centerTransform->Position();
    const engine::Vec3 spawnWorld = launcher->bubbleStartTransform->Position();
    ASSERT_NEAR(Centre().y, Projected(centreWorld).y, 1e-2f);
    // Landscape, then a small portrait, then back.
    for (float aspect : {1000.0f / 560.0f, 9.0f / 16.0f * 0.5f, 1080.0f / 1920.0f}) {
        render->GetRenderer().SetContentAspect(aspect);
        // One frame passes between the new aspect and the checks, so the positions are compared
        // after the view change has been through a frame.
        host.RunFrames(1);
        const engine::Vec2 centre = Projected(centreWorld);
        EXPECT_NEAR(Centre().x, centre.x, 1e-2f) << aspect;
        EXPECT_NEAR(Centre().y, centre.y, 1e-2f) << aspect;
        EXPECT_NEAR(SpawnPoint().y, Projected(spawnWorld).y, 1e-2f) << aspect;

        // A drag toward 15 degrees from where the launcher is drawn aims at 15 degrees and fires.
        const engine::Vec3 d = Trajectory::DirectionOf(15.0f);
        // The reach is tied to the screen height, unlike DragPointer's fixed 600 pixels, so that
        // the drag scales with each of the very different surfaces.
        const float reach = 0.4f * render->ScreenSize().y;
        Press(centre + engine::Vec2{d.x, d.y} * reach, 2);
        EXPECT_NEAR(AimRotation(), 15.0f, 0.05f) << aspect;
        Release();
        EXPECT_TRUE(Fired()) << aspect;
        // The next pass presses again, which needs an armed launcher, so the whole turn must play
        // out first.
        ASSERT_TRUE(RunUntil([&] { return launcher->Active(); }, 20.0f)) << aspect;
    }
}

// A volley size and the seconds expected between two of its balls.
struct IntervalCase {
    int count;
    float interval;
};

class LaunchIntervalTest : public ::testing::TestWithParam<IntervalCase> {};

TEST_P(LaunchIntervalTest, VolleyLastsAtMostMaxLaunchTime) {
    const IntervalCase& c = GetParam();
    // The interval is the smaller of 0.1 s and 1.0 s divided by the count. Ten balls just fit at
    // 0.1 s, while eleven would take 1.1 s and so drop to 1/11 s, about 0.091 s.
    EXPECT_NEAR(Launcher::ComputeLaunchInterval(c.count, 0.1f, 1.0f), c.interval, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Counts, LaunchIntervalTest,
                         ::testing::Values(IntervalCase{1, 0.1f}, IntervalCase{5, 0.1f},
                                           IntervalCase{10, 0.1f}, IntervalCase{11, 1.0f / 11.0f},
                                           IntervalCase{30, 1.0f / 30.0f}));

// The fixture already brings in the test base class, so the parameter comes through
// WithParamInterface; TestWithParam would bring in that base a second time.
class VolleySpacingTest : public LauncherTest,
                          public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(VolleySpacingTest, BallILeavesOnTheFirstFrameAtIIntervalsAndTheVolleyKeepsItsLength) {
    const IntervalCase& c = GetParam();
    startBalls = c.count;
    StartGame();
    Shoot(DragPointer(0.0f));
    std::vector<float> times;
    float end = 0.0f;
    const bool done = RunUntil(
        [&] {
            // A loop rather than a single test, so that when several balls leave in one frame each
            // still gets its own entry, all with the same time.
            while (launcher->LaunchedBombs().size() > times.size())
                times.push_back(host.Clock().Time());
            // Overwritten on every call, so it ends up holding the time at which the volley was
            // first seen to have stopped.
            end = host.Clock().Time();
            return !launcher->IsVolleyRunning();
        },
        3.0f);
    ASSERT_TRUE(done);
    ASSERT_EQ(times.size(), static_cast<std::size_t>(c.count));
    for (std::size_t i = 1; i < times.size(); ++i) {
        const float due = static_cast<float>(i) * c.interval;
        // Ball i must leave no earlier than i intervals after the first and less than one frame
        // late. For eleven balls, ball 10 is due at 10/11 s, about 0.909 s. Timing is measured
        // from the first ball, so lateness must not add up from ball to ball.
        EXPECT_GE(times[i] - times[0], due - 1e-4f) << "ball " << i;
        EXPECT_LT(times[i] - times[0], due + FRAME - 1e-4f) << "ball " << i;
    }
    // The volley may run for one interval per ball at most: 0.5 s for 5 balls, and 1 s for 11, 30
    // or 45, which is also the cap checked next.
    EXPECT_LE(end - times[0], static_cast<float>(c.count) * c.interval + 1e-3f);
    EXPECT_LE(end - times[0], launcher->maxLaunchTime + 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Counts, VolleySpacingTest,
                         ::testing::Values(IntervalCase{5, 0.1f}, IntervalCase{11, 1.0f / 11.0f},
                                           IntervalCase{30, 1.0f / 30.0f},
                                           IntervalCase{45, 1.0f / 45.0f}));

TEST_F(LauncherTest, PressAboveTheLauncherLocksDragForTheWholePress) {
    StartGame();
    Press(DragPointer(10.0f), 2);
    ASSERT_EQ(launcher->ControlType(), Launcher::CONTROL_TYPE::DRAG);
    const float aimed = AimRotation();
    EXPECT_NEAR(aimed, 10.0f, 0.05f);
    const int dots = ShownDots();
    EXPECT_GT(dots, 0);

    // Below the centre, within the limits: a sling candidate, which the locked drag ignores.
    MoveTo(Centre() + engine::Vec2{-50.0f, -60.0f}, 2);
    EXPECT_EQ(launcher->ControlType(), Launcher::CONTROL_TYPE::DRAG);
    EXPECT_NEAR(AimRotation(), aimed, 1e-3f) << "the aim stays as it was";
    EXPECT_EQ(ShownDots(), dots) << "and so does the preview";

    // Below and outside the angle limit: the preview goes and the launcher points up.
    MoveTo(Centre() + engine::Vec2{-300.0f, -10.0f}, 2);
    // The pointer is 10 pixels below the centre and 300 to the left, about 92 degrees from
    // straight up.
    EXPECT_EQ(ShownDots(), 0);
    EXPECT_NEAR(AimRotation(), 0.0f, 1e-3f);

    // Released below the centre: a cancelled shot.
    MoveTo(Centre() + engine::Vec2{-50.0f, -60.0f});
    // Checked while the pointer is still held, so that the false result after the release can only
    // come from the release.
    EXPECT_TRUE(AnalyticsManager::HasStartedShootTime());
    Release();
    EXPECT_FALSE(Fired());
    EXPECT_FALSE(AnalyticsManager::HasStartedShootTime()) << "the cancel ends the aim timer";
    EXPECT_EQ(launcher->ControlType(), Launcher::CONTROL_TYPE::NONE);
    EXPECT_EQ(launcher->NextBomb()->State(), Bomb::STATE::AVAILABLE);
    EXPECT_TRUE(launcher->Active());
}

TEST_F(LauncherTest, SlingPullsBelowTheCentreAndShootsTheOppositeWay) {
    StartGame();
    // Pulled down and to the right: the shot goes up and to the left.
    Press(Centre() + engine::Vec2{100.0f, -80.0f}, 2);
    EXPECT_EQ(launcher->ControlType(), Launcher::CONTROL_TYPE::SLING);
    // A sling shoots against the pull, so the offset (100, -80) becomes the direction (-100, 80).
    // Its atan2 is about 141.3 degrees, and taking off 90 to measure from straight up gives 51.3,
    // a lean to the left.
    const float expected = std::atan2(80.0f, -100.0f) * Launcher::RAD_TO_DEG - 90.0f;
    EXPECT_NEAR(launcher->Angle(), expected, 1e-3f);
    EXPECT_GT(launcher->Angle(), 0.0f);
    Release();
    EXPECT_TRUE(Fired());
}

// An aim in degrees, the amount added to the limit relative to that aim, and whether the shot may
// then go.
struct AngleLimitCase {
    float aim;
    float slack;
    bool fires;
};

class AngleLimitTest : public LauncherTest, public ::testing::WithParamInterface<AngleLimitCase> {};

TEST_P(AngleLimitTest, ExactlyTheMaxAngleIsAllowedAHundredthBeyondIsNot) {
    const AngleLimitCase& c = GetParam();
    StartGame();
    // The limit is opened wide first so that the press can aim at all. It is narrowed only once
    // the real angle is known.
    launcher->maxAngle = 90.0f;
    const engine::Vec2 pointer = DragPointer(c.aim);
    Press(pointer, 2);
    const float angle = launcher->Angle();
    ASSERT_NEAR(angle, c.aim, 0.05f);
    // The limit is built from the angle the launcher itself computed, not from the requested one,
    // because the two may differ by rounding and the equal case must be exact. With an aim of 40
    // and slack -0.01 the limit is 39.99 and the shot is refused. The absolute value makes one
    // limit serve both sides.
    launcher->maxAngle = std::fabs(angle) + c.slack;
    // The pointer does not move. The call is there to run frames in which the held aim is judged
    // against the new limit.
    MoveTo(pointer + engine::Vec2{0.0f, 0.0f}, 2);
    EXPECT_EQ(ShownDots() > 0, c.fires);
    Release();
    EXPECT_EQ(Fired(), c.fires);
}

INSTANTIATE_TEST_SUITE_P(Limits, AngleLimitTest,
                         ::testing::Values(AngleLimitCase{40.0f, 0.0f, true},
                                           AngleLimitCase{40.0f, -0.01f, false},
                                           AngleLimitCase{-55.0f, 0.0f, true},
                                           AngleLimitCase{-55.0f, -0.01f, false}));

// One pointer position with the two minimum distances in force. In each case the distance not
// under test is 1 pixel, so it can't be the one that blocks the shot.
struct DeadZoneCase {
    const char* name;
    float minCenter;
    float minLauncher;
    /// Pointer relative to the centre (true) or the spawn point (false), pixels.
    bool fromCentre;
    engine::Vec2 offset;
    bool fires;
};

class DeadZoneTest : public LauncherTest, public ::testing::WithParamInterface<DeadZoneCase> {};

TEST_P(DeadZoneTest, PointerInADeadZoneFiresNothing) {
    const DeadZoneCase& c = GetParam();
    StartGame();
    launcher->minCenterDistance = c.minCenter;
    launcher->minLauncherDistance = c.minLauncher;
    // The sling offset (20, -30) is about 36.1 pixels long, inside a zone of 50 but outside one of
    // 30. The drag offset (10, 10) is about 14.1 pixels long, inside 20 but outside 10; as the
    // spawn point is above the centre, that pointer counts as a drag.
    Shoot((c.fromCentre ? Centre() : SpawnPoint()) + c.offset);
    EXPECT_EQ(Fired(), c.fires);
}

INSTANTIATE_TEST_SUITE_P(
    Zones, DeadZoneTest,
    ::testing::Values(
        // A sling 36 px from the centre.
        DeadZoneCase{"sling_in_centre_zone", 50.0f, 1.0f, true, {20.0f, -30.0f}, false},
        DeadZoneCase{"sling_outside_centre_zone", 30.0f, 1.0f, true, {20.0f, -30.0f}, true},
        // A drag 14 px above the spawn point.
        DeadZoneCase{"drag_in_launcher_zone", 1.0f, 20.0f, false, {10.0f, 10.0f}, false},
        DeadZoneCase{"drag_outside_launcher_zone", 1.0f, 10.0f, false, {10.0f, 10.0f}, true}),
    [](const ::testing::TestParamInfo<DeadZoneCase>& info) {
        // The name becomes part of the test's name, where GoogleTest accepts only letters, digits
        // and underscores, and it must differ between cases.
        return std::string(info.param.name);
    });

// How a held aim ends: only the player's own lift fires; a touch the system takes away (an
// incoming call, a system gesture, the window losing focus) cancels the aim.
struct AimEndCase {
    const char* name;
    // A plain function pointer, so the lambdas given for it can't capture anything and receive the
    // input source as an argument.
    void (*end)(engine::ScriptedInputSource&);
    bool fires;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// AimEndCase. Failures then show the case name instead of raw bytes.
void PrintTo(const AimEndCase& c, std::ostream* os) { *os << c.name; }

class AimEndTest : public LauncherTest, public ::testing::WithParamInterface<AimEndCase> {};

TEST_P(AimEndTest, OnlyALiftFires) {
    StartGame();
    Press(DragPointer(10.0f), 2);
    ASSERT_EQ(launcher->ControlType(), Launcher::CONTROL_TYPE::DRAG);
    GetParam().end(*script);
    host.RunFrames(2);
    EXPECT_EQ(Fired(), GetParam().fires);
    // After a lift the volley is under way, so the checks on a dropped aim below apply only to the
    // other endings.
    if (GetParam().fires) return;
    EXPECT_EQ(launcher->ControlType(), Launcher::CONTROL_TYPE::NONE);
    EXPECT_EQ(ShownDots(), 0) << "the preview goes with the aim";
    EXPECT_FALSE(AnalyticsManager::HasStartedShootTime());
    // The next press aims afresh and fires.
    script->Focus(true);
    Shoot(DragPointer(0.0f));
    EXPECT_TRUE(Fired());
}

INSTANTIATE_TEST_SUITE_P(
    Ends, AimEndTest,
    ::testing::Values(
        AimEndCase{"lifted", [](engine::ScriptedInputSource& s) { s.Release(); }, true},
        AimEndCase{"touch_cancelled", [](engine::ScriptedInputSource& s) { s.Cancel(); }, false},
        AimEndCase{"focus_lost", [](engine::ScriptedInputSource& s) { s.Focus(false); }, false}),
    [](const ::testing::TestParamInfo<AimEndCase>& info) { return std::string(info.param.name); });

TEST_F(LauncherTest, VolleyEndsTheTurnOnceEveryBallHasReportedOnce) {
    startBalls = 2;
    StartGame();
    Shoot(DragPointer(0.0f));
    // Only one of the two balls is out at this point, which lets the test report its end by hand
    // before the second leaves.
    ASSERT_EQ(launcher->LaunchedBombs().size(), 1u);
    Bomb* first = launcher->LaunchedBombs()[0];
    // A ball may report its end several times; only its first report counts.
    first->OnBombDestroyed.Raise(first);
    first->OnBombDestroyed.Raise(first);
    EXPECT_EQ(launcher->BombsDestroyedCount(), 1);
    // This is the size of the whole volley, so it already reads 2 with one ball launched. If it
    // counted balls in the air, the single report above would look like the end of the turn.
    EXPECT_EQ(launcher->LaunchedCount(), 2);

    ASSERT_TRUE(RunUntil([&] { return launcher->BombsDestroyedCount() == 2; }, 2.0f))
        << "the second ball leaves the play area and reports";
    EXPECT_EQ(gm->WavesCount(), 1) << "the turn resolves after the grid's pauses";
    ASSERT_TRUE(RunUntil([&] { return gm->WavesCount() == 2; }, 3.0f));
    // Time for a second end of turn to show itself, for example from the first ball reporting
    // again when it really leaves play.
    RunSeconds(2.0f);
    EXPECT_EQ(gm->WavesCount(), 2) << "one end of turn per volley";
    EXPECT_TRUE(launcher->Active()) << "the next line re-arms the launcher";
}

TEST_F(LauncherTest, AfterALineAimingWaitsForTheFieldToStopSliding) {
    StartGame();
    // With a value of 1, a single turn is enough to bring in a new line.
    grid->newLineEndOfTurnCount = 1;
    Shoot(DragPointer(0.0f));
    ASSERT_TRUE(RunUntil([&] { return gm->WavesCount() == 2; }, 4.0f));
    // The wave count goes up before the launcher is armed, and this gap is what the test is about.
    ASSERT_FALSE(launcher->Active());
    ASSERT_TRUE(RunUntil([&] { return launcher->Active(); }, 2.0f));
    Bubble* any = nullptr;
    // The grid's list can hold empty entries, so the first real bubble is picked.
    for (Bubble* b : grid->Bubbles())
        if (b && !any) any = b;
    ASSERT_NE(any, nullptr);
    // Taken at the moment aiming came on. A field still sliding would have moved away from it a
    // second later.
    const engine::Vec3 armed = any->GetTransform().Position();
    RunSeconds(1.0f);
    EXPECT_EQ(any->GetTransform().Position(), armed) << "the field is at rest once aiming is on";
}

TEST_F(LauncherTest, TurnWithoutANewLineStillPreparesTheNextVolley) {
    StartGame();
    grid->newLineEndOfTurnCount = 3;
    const int turnsBefore = grid->EndOfTurnCount();
    // Guards the setup: if the counter already stood one short of the limit, a line would come in
    // and the test would check the wrong path.
    ASSERT_LT(turnsBefore + 1, grid->newLineEndOfTurnCount) << "this turn inserts no line";
    int colorChanges = 0;
    // Subscribed after the game has started, so the colour change at the start is not counted and
    // exactly one is expected from the turn.
    auto sub = launcher->OnColorChanged.Subscribe([&] { ++colorChanges; });
    Shoot(DragPointer(0.0f));
    ASSERT_TRUE(RunUntil([&] { return gm->WavesCount() == 2; }, 4.0f));
    EXPECT_EQ(grid->EndOfTurnCount(), turnsBefore + 1);
    RunSeconds(0.3f);
    EXPECT_TRUE(launcher->Active());
    EXPECT_FALSE(launcher->Launching());
    EXPECT_EQ(colorChanges, 1);
    ASSERT_NE(launcher->NextBomb(), nullptr);
    EXPECT_EQ(launcher->NextBomb()->State(), Bomb::STATE::AVAILABLE);
    // The handler writes to a local variable, so it is detached before that variable goes out of
    // scope.
    sub.Unsubscribe();
}

TEST_F(LauncherTest, PauseFreezesTheRestOfTheVolleyAndTheBallsInFlight) {
    startBalls = 5;
    StartGame();
    Shoot(DragPointer(5.0f));
    // The pause falls in the middle of the volley, with 2 balls out and 3 still to leave.
    ASSERT_TRUE(RunUntil([&] { return launcher->LaunchedBombs().size() == 2; }, 1.0f));
    gm->Pause();
    // One frame passes before the positions are noted, so they are those of balls already paused.
    host.RunFrame();
    std::vector<engine::Vec3> frozen;
    for (Bomb* b : launcher->LaunchedBombs()) frozen.push_back(b->GetTransform().Position());
    RunSeconds(1.0f);
    EXPECT_EQ(launcher->LaunchedBombs().size(), 2u);
    for (std::size_t i = 0; i < frozen.size(); ++i) {
        EXPECT_EQ(launcher->LaunchedBombs()[i]->GetTransform().Position(), frozen[i]);
        EXPECT_EQ(launcher->LaunchedBombs()[i]->State(), Bomb::STATE::PAUSED);
    }
    EXPECT_FALSE(launcher->Active());
    gm->Resume();
    ASSERT_TRUE(RunUntil([&] { return launcher->LaunchedBombs().size() == 5; }, 1.0f));
    EXPECT_NE(launcher->LaunchedBombs()[0]->GetTransform().Position(), frozen[0]);
    EXPECT_FALSE(launcher->Active()) << "a resume during a volley does not re-arm aiming";
}

TEST_F(LauncherTest, ResumeArmsAimingAtTheEndOfTheFrame) {
    StartGame();
    gm->Pause();
    EXPECT_FALSE(launcher->Active());
    EXPECT_TRUE(launcher->Paused());
    gm->Resume();
    // Resume alone leaves the launcher unarmed; aiming comes back only with the frame run below.
    EXPECT_FALSE(launcher->Active());
    host.RunFrame();
    EXPECT_TRUE(launcher->Active());
}

TEST_F(LauncherTest, PendingBallsAreAbsorbedOneByOneAsTheLabelCountsUp) {
    startBalls = 3;
    StartGame();
    countLabel->GetTransform().SetLocalPosition({0.9f, -0.3f, 0.0f});
    for (int i = 0; i < 2; ++i) {
        Bomb* bonus = pool->GetAvailable<Bomb>(MultiplierBubble::MULTIPLIER_BUBBLE);
        ASSERT_NE(bonus, nullptr);
        launcher->AddPendingBomb(bonus, GREEN);
        gm->UpdateBallsCount();
    }
    ASSERT_EQ(launcher->PendingBombsCount(), 2u);
    gm->ActivateBooster();  // 5 balls, doubled
    ASSERT_EQ(gm->BallsLaunchCount(), 10);
    // The label leaves out the balls still gathering: 10 in all less 2 pending gives x8. Each
    // absorbed ball then adds one, up to x10.
    EXPECT_EQ(countLabel->Text(), "x8");

    struct Change {
        std::string label;
        float time;
        engine::Vec3 plusOne;
    };
    std::vector<Change> labels;
    const float start = host.Clock().Time();
    engine::Transform& plusOne = launcher->plusOneText->GetTransform();
    const engine::Vec3 rest = plusOne.Position();
    RunUntil(
        [&] {
            // A sample is stored only when the text differs from the last one, so the list holds
            // x8, x9 and x10, each with its time and the place of the "+1" at that moment.
            if (labels.empty() || labels.back().label != countLabel->Text())
                labels.push_back(
                    {countLabel->Text(), host.Clock().Time() - start, plusOne.Position()});
            return launcher->PendingBombsCount() == 0;
        },
        3.0f);
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[1].label, "x9");
    EXPECT_EQ(labels[2].label, "x10");
    // The first waits for its 0.5 s flight to the gathering point, then flies into the count;
    // the second follows the wait time later.
    EXPECT_NEAR(labels[1].time, 0.5f + Launcher::PLUS_ONE_FLIGHT_TIME, 2 * FRAME);
    EXPECT_NEAR(labels[2].time - labels[1].time, Launcher::WAIT_PENDING_BOMBS, 2 * FRAME);
    // Its "+1" rises from where the balls gather, straight up, away from the count: half way
    // up its one unit and more by the time the count goes up.
    const engine::Vec3 count = launcher->BallsCountCentre();
    for (std::size_t i = 1; i < labels.size(); ++i) {
        EXPECT_NEAR(labels[i].plusOne.x, rest.x, 0.01f) << "the +1 rises straight up";
        EXPECT_GT(labels[i].plusOne.y, rest.y + 0.5f) << "the +1 rises";
        EXPECT_GT(labels[i].plusOne.y, count.y) << "the +1 keeps above the count";
    }
    for (auto* o : pool->Objects(typeid(Bomb), MultiplierBubble::MULTIPLIER_BUBBLE))
        EXPECT_TRUE(o->IsAvailable()) << "absorbed balls go back to their pool";
}

TEST_F(LauncherTest, OverlappingAbsorptionsEndOnTheWholeCount) {
    startBalls = 3;
    StartGame();
    // A failed ASSERT leaves only this lambda and not the test, and the lambda must return void
    // for ASSERT to compile.
    auto gather = [&] {
        Bomb* bonus = pool->GetAvailable<Bomb>(MultiplierBubble::MULTIPLIER_BUBBLE);
        ASSERT_NE(bonus, nullptr);
        launcher->AddPendingBomb(bonus, GREEN);
        gm->UpdateBallsCount();
    };
    // The booster goes on and off with no ball gathered; a ball arrives before the second
    // absorption looks, and the turn's end asks again while that ball is on its way in.
    gm->ActivateBooster();
    RunSeconds(0.2f);
    gm->DeactiateBooster();
    RunSeconds(0.1f);
    gather();
    RunSeconds(0.8f);
    gm->DeactiateBooster();
    RunSeconds(2.0f);
    EXPECT_EQ(launcher->PendingBombsCount(), 0u);
    // The label and the game's own count must agree once everything settles: 3 balls plus the 1
    // gathered is 4, with nothing left of the doubling.
    EXPECT_EQ(countLabel->Text(), "x" + std::to_string(gm->BallsLaunchCount()));
    EXPECT_EQ(gm->BallsLaunchCount(), 4);
}

TEST_F(LauncherTest, NewGameReturnsTheBallsStillGatheringToTheirPool) {
    StartGame();
    for (int i = 0; i < 2; ++i) {
        Bomb* bonus = pool->GetAvailable<Bomb>(MultiplierBubble::MULTIPLIER_BUBBLE);
        ASSERT_NE(bonus, nullptr);
        launcher->AddPendingBomb(bonus, GREEN);
        gm->UpdateBallsCount();
    }
    // Starts the absorption directly, without a booster, so that the new game interrupts it half
    // way.
    launcher->LaunchConsumeBalls();
    RunSeconds(0.6f);  // the first is being absorbed, the second still waits
    gm->Retry();
    EXPECT_EQ(launcher->PendingBombsCount(), 0u);
    // Gives whatever was left of the old absorption time to act on the new game before the pool is
    // checked.
    RunSeconds(1.0f);
    for (auto* o : pool->Objects(typeid(Bomb), MultiplierBubble::MULTIPLIER_BUBBLE))
        EXPECT_TRUE(o->IsAvailable()) << "no bonus ball of the last game stays out";
}

TEST_F(LauncherTest, PreviewOutlinesTheTargetGroupAndTheShotClearsIt) {
    StartGame(RED);
    // A red pair on the line above the spawn point (the nearest cell is a quarter pitch to its
    // right), and a blue bubble off the line.
    int row = -1;
    // Looks for a row whose cell 4 lies a quarter pitch to the right of x = 0, because the
    // sideways offset depends on the row. If none of rows 3 to 7 fits, row stays -1 and the
    // assertion stops the test.
    for (int r = 3; r < 8 && row < 0; ++r)
        if (std::fabs(CellWorld(Index(r, 4)).x - PITCH * 0.25f) < 1e-3f) row = r;
    ASSERT_GE(row, 0);
    Bubble* struck = Place(Index(row, 4), RED);
    Bubble* mate = Place(Index(row, 5), RED);
    Bubble* blue = Place(Index(row, 2), BLUE);
    Sync();

    Press(DragPointer(0.0f), 2);
    EXPECT_TRUE(struck->Selected());
    EXPECT_TRUE(mate->Selected());
    EXPECT_FALSE(blue->Selected());
    EXPECT_EQ(launcher->HighlightedBubbles().size(), 2u);

    MoveTo(DragPointer(30.0f), 2);
    // Makes sure the new aim hits no group at all, so the cleared outlines come from leaving the
    // old target and not from choosing another.
    ASSERT_TRUE(launcher->Path().targetBubbles.empty());
    EXPECT_FALSE(struck->Selected()) << "bubbles the new aim misses lose their outline";
    EXPECT_FALSE(mate->Selected());

    MoveTo(DragPointer(0.0f), 2);
    EXPECT_TRUE(struck->Selected());
    Release();
    EXPECT_FALSE(struck->Selected());
    EXPECT_FALSE(mate->Selected());
    EXPECT_TRUE(launcher->HighlightedBubbles().empty());
}

TEST_F(LauncherTest, NewGameShowsTheWaitingBallAndArmsAfterTheDelays) {
    int colorChanges = 0;
    auto sub = launcher->OnColorChanged.Subscribe([&] { ++colorChanges; });
    // Retry is called directly so that the start delays can be watched: the launcher is still off
    // after 2.4 s and on by 2.6 s.
    gm->Retry();
    RunSeconds(2.4f);
    EXPECT_FALSE(launcher->Active());
    RunSeconds(0.2f);
    EXPECT_TRUE(launcher->Active());
    EXPECT_EQ(colorChanges, 1);
    ASSERT_NE(launcher->NextBomb(), nullptr);
    EXPECT_EQ(launcher->NextBomb()->State(), Bomb::STATE::AVAILABLE);
    EXPECT_EQ(launcher->NextBomb()->GetTransform().Position(), spawn->Position());
    EXPECT_EQ(launcher->NextBomb()->Color(), launcher->SelectedColor());
    EXPECT_TRUE(countLabel->GetGameObject().ActiveSelf());
    EXPECT_EQ(countLabel->Text(), "x1");
    sub.Unsubscribe();
}

TEST_F(LauncherTest, GoingHomeBeforeTheDelayKeepsTheLauncherDisarmed) {
    gm->Retry();
    // Home is chosen well before arming, which comes between 2.4 and 2.6 s. The 2 s that follow
    // bring the total to 3.5 s, past the point where a delay still running would have armed the
    // launcher.
    RunSeconds(1.5f);
    gm->GoToHome();
    RunSeconds(2.0f);
    EXPECT_FALSE(launcher->Active());
}

TEST_F(LauncherTest, GameOverFreezesTheLaunchedBalls) {
    startBalls = 3;
    StartGame();
    Shoot(DragPointer(0.0f));
    ASSERT_TRUE(RunUntil([&] { return launcher->LaunchedBombs().size() == 2; }, 1.0f));
    // A copy, because game over empties the launcher's list and the balls still have to be
    // inspected afterwards.
    std::vector<Bomb*> flying = launcher->LaunchedBombs();
    gm->GameOver();
    EXPECT_FALSE(launcher->Active());
    EXPECT_TRUE(launcher->LaunchedBombs().empty());
    for (Bomb* b : flying) EXPECT_EQ(b->State(), Bomb::STATE::GAME_OVER);
    const engine::Vec3 at = flying[0]->GetTransform().Position();
    RunSeconds(0.3f);
    EXPECT_EQ(flying[0]->GetTransform().Position(), at);
}

TEST_F(LauncherTest, BoosterReadyEffectsRunUntilTurnedOff) {
    StartGame();
    launcher->SetVFXReady(true);
    EXPECT_TRUE(launcher->launcherReadyParticleSystem->IsPlaying());
    EXPECT_TRUE(launcher->launcherBurstParticleSystem->IsPlaying());
    EXPECT_TRUE(shaker->IsShaking());
    // A count of -1 means shaking without end, which the check after a further second bears out.
    EXPECT_EQ(shaker->shakeParams.shakeCount, -1);
    EXPECT_FLOAT_EQ(shaker->shakeParams.maxMove, 0.015f);
    RunSeconds(1.0f);
    EXPECT_TRUE(shaker->IsShaking()) << "the tremor is endless";
    launcher->SetVFXReady(false);
    EXPECT_FALSE(shaker->IsShaking());
    // The comparison is exact: stopping must put the camera back at its starting place, not leave
    // it at the last shaken offset.
    EXPECT_EQ(camera->GetTransform().LocalPosition(), shaker->InitialPos());
    EXPECT_FALSE(launcher->launcherReadyParticleSystem->IsPlaying());
    EXPECT_FALSE(launcher->launcherBurstParticleSystem->IsPlaying());
}

TEST_F(LauncherTest, BoosterVolleyShakesPerShotAndEndsTheReadyEffects) {
    StartGame();
    gm->ActivateBooster();
    // The ready effects are turned on first, so that the shot has to replace the endless 0.015
    // tremor with a single 0.12 kick and stop the particles.
    launcher->SetVFXReady(true);
    Shoot(DragPointer(0.0f));
    EXPECT_EQ(shaker->shakeParams.shakeCount, 1) << "each booster shot kicks the camera once";
    EXPECT_FLOAT_EQ(shaker->shakeParams.maxMove, 0.12f);
    ASSERT_TRUE(RunUntil([&] { return !launcher->IsVolleyRunning(); }, 2.0f));
    // One ball doubled by the booster makes two.
    EXPECT_EQ(launcher->LaunchedCount(), 2);
    for (Bomb* b : launcher->LaunchedBombs()) EXPECT_TRUE(b->OnFire());
    EXPECT_FALSE(launcher->launcherReadyParticleSystem->IsPlaying());
}

/// A UI panel over the lower left quarter of the screen (x < 540, y < 480 pixels).
class LauncherOverUITest : public LauncherTest {
protected:
    void BuildExtra(engine::Scene& s) override {
        s.AddSystem<engine::ui::UISystem>(s);
        engine::GameObject& root = s.CreateObject("Canvas");
        root.AddComponent<engine::ui::RectTransform>();
        root.AddComponent<engine::ui::Canvas>();
        engine::GameObject& panel = s.CreateObject("panel", &root.GetTransform());
        auto& rect = panel.AddComponent<engine::ui::RectTransform>();
        rect.SetAnchors({0.0f, 0.0f}, {0.5f, 0.25f});
        // With no size of its own the panel fills exactly the span of its anchors: half of 1080 is
        // 540 wide and a quarter of 1920 is 480 high.
        rect.SetSizeDelta({0.0f, 0.0f});
        panel.AddComponent<engine::ui::Image>();
    }
};

TEST_F(LauncherOverUITest, PressOverTheUIStartsNoAim) {
    StartGame();
    // This point is above the launcher's centre, where a press would otherwise start a drag, so
    // only the panel can be what stops the aim.
    const engine::Vec2 overPanel{300.0f, 400.0f};
    ASSERT_TRUE(scene.GetSystem<engine::ui::UISystem>()->IsPointerOverUI(overPanel));
    Press(overPanel, 3);
    EXPECT_FALSE(launcher->MouseDown());
    EXPECT_EQ(ShownDots(), 0);
    Release();
    EXPECT_FALSE(Fired());
    EXPECT_FALSE(AnalyticsManager::HasStartedShootTime());

    // The same gesture off the panel aims and fires.
    Shoot({800.0f, 400.0f});
    EXPECT_TRUE(Fired());
}

}  // namespace
}  // namespace hexfall::shooting
