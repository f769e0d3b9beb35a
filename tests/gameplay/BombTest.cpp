// Balls in flight: following the polyline, the end-of-path bubble test and what it lowers, the
// play-area bounds, pause and game-over freezes, and the end reports the launcher counts.

#include <cmath>
#include <vector>

#include "tests/gameplay/ShootingFixture.h"

namespace hexfall::shooting {
namespace {

// Adds ball helpers to the shooting fixture. Tests either launch a pooled ball along a polyline of
// their own, which isolates the flight, or fire through the launcher, which also covers its
// counting and the end of the turn.
class BombTest : public ShootingFixture {
protected:
    /// A ball from the launcher's pool, initialised on the launcher and past its first frame
    /// (where it injects itself and starts following the session), like a waiting ball.
    Bomb* TakeBall(engine::Color c = RED) {
        Bomb* b = pool->GetAvailable<Bomb>();
        EXPECT_NE(b, nullptr);
        // EXPECT_NE records the failure but does not stop, so this return keeps an empty pool from
        // turning into a null dereference below.
        if (!b) return nullptr;
        b->Init(c, launcher);
        host.RunFrame();
        return b;
    }

    /// Counts every end report of `b`.
    struct Reports {
        int count = 0;
        engine::ScopedSubscription sub;
    };
    // The counter lives on the heap because the callback keeps its raw address; moving the
    // unique_ptr out of this function leaves that address unchanged. Hold the returned pointer for
    // as long as the count is needed, since it owns the subscription too.
    std::unique_ptr<Reports> Watch(Bomb* b) {
        auto r = std::make_unique<Reports>();
        Reports* raw = r.get();
        r->sub = b->OnBombDestroyed.Subscribe([raw](Bomb*) { ++raw->count; });
        return r;
    }

    // A path of one straight segment. Its second point is where the ball makes its bubble test.
    static TrajectoryPath Line(engine::Vec3 a, engine::Vec3 b) {
        TrajectoryPath p;
        p.points = {a, b};
        return p;
    }

    /// A row whose cell in column 4 sits at x = 0, straight above the spawn point.
    /// A row from row 3 whose column 4 is the cell nearest above the launcher (a quarter pitch
    /// to the right of x = 0).
    int CentredRow() const {
        // Tries rows 3 to 7 and accepts the first whose column 4 lies within 0.001 of PITCH / 4.
        // The result is -1 when none fits, so callers assert on it before they build a cell index
        // from it.
        for (int r = 3; r < 8; ++r)
            if (std::fabs(CellWorld(Index(r, 4)).x - PITCH * 0.25f) < 1e-3f) return r;
        return -1;
    }

    /// Aims the launcher through the centre of `cell` and fires, then waits until every ball
    /// reported.
    void ShootAtAndWait(int cell) {
        // The direction is taken in world space from the spawn point and then laid out 600 units
        // from the launcher's screen position, which gives a pointer on the same aim line.
        const engine::Vec2 to = CellWorld(cell).XY() - spawn->Position().XY();
        Shoot(launcher->ScreenPos() + to.Normalized() * 600.0f);
        // A failed ASSERT here leaves only this helper; the calling test goes on with its own
        // checks.
        ASSERT_TRUE(RunUntil(
            [&] { return launcher->BombsDestroyedCount() == launcher->LaunchedCount(); }, 2.0f));
    }
};

TEST_F(BombTest, FollowsItsPolylineAtConstantSpeedThroughEveryCorner) {
    Bomb* b = TakeBall();
    TrajectoryPath path;
    // Two diagonals with a turn at x = -3 and another at the origin, then a long vertical run that
    // 30 frames do not use up.
    path.points = {{0, -6, 0}, {-3, -3, 0}, {0, 0, 0}, {0, 30, 0}};
    b->Launch(path, true, false);
    EXPECT_EQ(b->State(), Bomb::STATE::LAUNCHED);
    engine::Vec3 last = b->GetTransform().Position();
    bool passedFirstCorner = false;
    for (int i = 0; i < 30; ++i) {
        host.RunFrame();
        const engine::Vec3 p = b->GetTransform().Position();
        const float step = (p - last).Length();
        // A frame moves one step at most, and never past a turn: the ball is drawn on it.
        EXPECT_LE(step, BALL_SPEED * FRAME + 1e-3f);
        // The first turn is the leftmost point of the path, so a smaller x means the ball overshot
        // the corner before it turned.
        EXPECT_GE(p.x, -3.0f - 1e-4f) << "past the first turn on frame " << i;
        if (b->PathIndex() >= 1) passedFirstCorner = true;
        last = p;
    }
    EXPECT_TRUE(passedFirstCorner);
    // Index 2 is the segment from the origin upwards; the two checks below confirm it by x = 0 and
    // a direction of (0, 1).
    EXPECT_GE(b->PathIndex(), 2);
    EXPECT_NEAR(b->GetTransform().Position().x, 0.0f, 1e-3f) << "on the last segment";
    EXPECT_NEAR(b->LaunchDirection().y, 1.0f, 1e-4f);
}

TEST_F(BombTest, SameColourHitLowersTheWholeConnectedGroupOnce) {
    StartGame(RED);
    const int row = CentredRow();
    ASSERT_GE(row, 0);
    // Bubbles placed without a number start at 3 here, so 2 means lowered once and 3 means
    // untouched.
    Bubble* struck = Place(Index(row, 4), RED);
    const NeighborIndexes n = grid->GetNeighborsIndexes(struck->Index());
    Bubble* left = Place(n[2], RED);
    Bubble* upper = Place(n[0], RED);
    // The two controls differ in one condition each: this one touches the struck bubble but has
    // another colour, and the far red one has the colour but no contact.
    Bubble* blue = Place(n[3], BLUE);
    Bubble* farRed = Place(Index(row, 0), RED);
    Sync();

    ShootAtAndWait(struck->Index());
    EXPECT_EQ(struck->CurrentResistance(), 2);
    EXPECT_EQ(left->CurrentResistance(), 2);
    EXPECT_EQ(upper->CurrentResistance(), 2);
    EXPECT_EQ(blue->CurrentResistance(), 3);
    EXPECT_EQ(farRed->CurrentResistance(), 3);
    EXPECT_EQ(ActiveDecreaseTexts(), 3) << "a decrease text on each lowered bubble";
    // Each lowered bubble must be noted in the grid as a candidate for removal, including those
    // the ball did not touch.
    const auto candidates = grid->DetachCandidates();
    for (Bubble* b : {struck, left, upper})
        EXPECT_NE(std::find(candidates.begin(), candidates.end(), b), candidates.end());
    ASSERT_TRUE(RunUntil([&] { return gm->WavesCount() == 2; }, 3.0f))
        << "the volley of one ball ends the turn";
}

TEST_F(BombTest, OtherColourLowersOnlyTheStruckBubble) {
    StartGame(BLUE);
    const int row = CentredRow();
    ASSERT_GE(row, 0);
    Bubble* struck = Place(Index(row, 4), RED);
    const NeighborIndexes n = grid->GetNeighborsIndexes(struck->Index());
    // It shares the struck bubble's colour and touches it, so it would drop to 2 if the hit spread
    // without comparing the ball's colour.
    Bubble* left = Place(n[2], RED);
    Sync();
    ShootAtAndWait(struck->Index());
    EXPECT_EQ(struck->CurrentResistance(), 2);
    EXPECT_FALSE(struck->HitBySameColor());
    EXPECT_EQ(left->CurrentResistance(), 3);
    EXPECT_EQ(ActiveDecreaseTexts(), 1);
}

TEST_F(BombTest, MultiColourBallLowersTheStruckBubblesGroup) {
    Bubble* struck = Place(Index(5, 3), RED);
    const NeighborIndexes n = grid->GetNeighborsIndexes(struck->Index());
    Bubble* mate = Place(n[3], RED);
    Sync();
    // Green matches neither bubble, so only the multi-colour flag can make the hit spread.
    Bomb* b = TakeBall(GREEN);
    b->multiColor = true;
    std::vector<Bubble*> lowered;
    // Called directly, with no flight or launcher, so the list holds exactly what this one hit
    // lowered.
    b->DecrementBubbles(struck, lowered);
    b->multiColor = false;
    EXPECT_EQ(struck->CurrentResistance(), 2);
    EXPECT_EQ(mate->CurrentResistance(), 2);
    // The group was lowered although the colours differ, and the bubble still must not count as
    // hit by its own colour.
    EXPECT_FALSE(struck->HitBySameColor());
    EXPECT_EQ(lowered.size(), 2u);
}

TEST_F(BombTest, EndCastTouchingTwoBubblesLowersBothAndTheLauncherCountsTheBallOnce) {
    StartGame(RED);
    // Two blue bubbles side by side; the ball's end point sits just below the seam (at x = -0.25,
    // so that the ray does not run exactly through the point where the two circles touch).
    const int row = CentredRow();
    ASSERT_GE(row, 0);
    const int a = Index(row, 3);
    const int c = Index(row, 4);
    Bubble* left = Place(a, BLUE);
    Bubble* right = Place(c, BLUE);
    Sync();
    // The midpoint of the two centres. With column 4 at PITCH / 4 and column 3 one pitch to its
    // left, it lies at x = -PITCH / 4.
    const engine::Vec3 seam = (CellWorld(a) + CellWorld(c)) * 0.5f;
    // Fetched before the shot, because this waiting ball is the one the volley will fire and the
    // test has to watch it from the start.
    Bomb* b = launcher->NextBomb();
    ASSERT_NE(b, nullptr);
    auto reports = Watch(b);
    // Fired through the launcher's own volley so that the launcher counts it.
    const float angle = std::atan2(seam.y - (-7.0f), seam.x) * Launcher::RAD_TO_DEG - 90.0f;
    const engine::Vec3 dir = Trajectory::DirectionOf(angle);
    const engine::Vec2 pointer = launcher->ScreenPos() + engine::Vec2{dir.x, dir.y} * 600.0f;
    Shoot(pointer);
    ASSERT_TRUE(RunUntil([&] { return b->State() == Bomb::STATE::SNAPPED; }, 1.0f));
    EXPECT_EQ(left->CurrentResistance(), 2);
    EXPECT_EQ(right->CurrentResistance(), 2);
    // The ball reports twice, yet the launcher must count it once. Counting reports would put the
    // number of destroyed balls above the number launched.
    EXPECT_EQ(reports->count, 2) << "one report per lowered bubble";
    EXPECT_EQ(launcher->BombsDestroyedCount(), 1);
    ASSERT_TRUE(RunUntil([&] { return gm->WavesCount() == 2; }, 3.0f));
    // One more second gives the second report time to do harm: the wave count must stay at 2 and
    // not advance again for the same ball.
    RunSeconds(1.0f);
    EXPECT_EQ(gm->WavesCount(), 2);
}

TEST_F(BombTest, BubbleWithNoResistanceLeftIsOnlyAskedToBurstAndTheBallFliesOn) {
    Bubble* spent = Place(Index(5, 3), RED, 1);
    // Set by hand to get a bubble that is at 0 but has not burst, so the ball finds it still
    // alive.
    spent->SetCurrentResistance(0);
    Sync();
    const engine::Vec3 cell = CellWorld(Index(5, 3));
    Bomb* b = TakeBall(RED);
    auto reports = Watch(b);
    // The path stops 0.6 below the cell centre, close enough for the end test to find the bubble.
    b->Launch(Line({cell.x, -5.0f, 0}, {cell.x, cell.y - 0.6f, 0}), true, false);
    ASSERT_TRUE(RunUntil([&] { return spent->State() == Bubble::STATE::DESTROYED; }, 1.0f));
    // Asking a spent bubble to burst lowers nothing, so the ball has nothing to report yet and
    // stays in flight.
    EXPECT_EQ(reports->count, 0);
    host.RunFrames(3);
    EXPECT_EQ(b->State(), Bomb::STATE::LAUNCHED) << "it took a new polyline";
    // Past the old end point at cell.y - 0.6, so the ball is moving along a new path and not
    // merely still marked as launched.
    EXPECT_GT(b->GetTransform().Position().y, cell.y - 0.5f);
    ASSERT_TRUE(RunUntil([&] { return !b->GetGameObject().ActiveSelf(); }, 2.0f));
    EXPECT_EQ(reports->count, 1) << "and reported its end when it left the play area";
}

TEST_F(BombTest, NothingAtTheEndOfThePathMeansANewPolylineFromThere) {
    Bomb* b = TakeBall();
    b->Launch(Line({0, -5, 0}, {0, -4, 0}), true, false);
    // The given path ends at y = -4, so reaching -3 is possible only on a path the ball made
    // itself.
    ASSERT_TRUE(RunUntil([&] { return b->GetTransform().Position().y > -3.0f; }, 1.0f));
    EXPECT_EQ(b->State(), Bomb::STATE::LAUNCHED);
    ASSERT_EQ(b->Path().points.size(), 2u);
    EXPECT_NEAR(b->Path().points[0].y, -4.0f, 1e-3f);
    // The new segment starts at the old end and runs 100 units in the same direction: -4 + 100 =
    // 96.
    EXPECT_NEAR(b->Path().points[1].y, 96.0f, 1e-3f);
}

// A ball position and whether one frame there must take the ball out of play.
struct BoundsCase {
    engine::Vec3 at;
    bool removed;
};

class BombBoundsTest : public BombTest, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(BombBoundsTest, LeavesThePlayAreaOnlyBeyondItsEdges) {
    // W = 8 and H = 12: the area is x in [-8, 8] and y in [-12, 7.2].
    Bomb* b = TakeBall();
    auto reports = Watch(b);
    // The ball is moved without a launch, so this shows that the bounds are checked for a waiting
    // ball too.
    b->GetTransform().SetPosition(GetParam().at);
    host.RunFrame();
    EXPECT_EQ(!b->GetGameObject().ActiveSelf(), GetParam().removed);
    EXPECT_EQ(reports->count, GetParam().removed ? 1 : 0);
    if (GetParam().removed) {
        // Removal also puts the ball back at the origin, so its last position must be read before
        // it goes.
        EXPECT_EQ(b->GetTransform().Position(), (engine::Vec3{0, 0, 0}));
        EXPECT_EQ(b->State(), Bomb::STATE::AVAILABLE);
    }
}

// Each edge has a pair of cases, one kept and one removed. The side and bottom edges belong to the
// area, so exactly 8, -8 and -12 are kept. The top edge, 7.2, has no exact float value and is
// tested 0.01 to either side.
INSTANTIATE_TEST_SUITE_P(
    Edges, BombBoundsTest,
    ::testing::Values(BoundsCase{{8.0f, 0, 0}, false}, BoundsCase{{8.001f, 0, 0}, true},
                      BoundsCase{{-8.0f, 0, 0}, false}, BoundsCase{{-8.001f, 0, 0}, true},
                      BoundsCase{{0, -12.0f, 0}, false}, BoundsCase{{0, -12.01f, 0}, true},
                      BoundsCase{{0, 7.19f, 0}, false}, BoundsCase{{0, 7.21f, 0}, true}));

TEST_F(BombTest, BallHeadingDownIsRemovedOnceBelowTheArea) {
    Bomb* b = TakeBall();
    auto reports = Watch(b);
    b->Launch(Line({-3, -5, 0}, {-3, -40, 0}), true, false);
    float lowest = 0.0f;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Recorded only while the ball is active, because removal resets its position and
            // would overwrite the last height with 0.
            if (b->GetGameObject().ActiveSelf()) lowest = b->GetTransform().Position().y;
            return !b->GetGameObject().ActiveSelf();
        },
        2.0f));
    EXPECT_LT(lowest, -12.0f) << "removed in the frame after it crossed y = -H";
    // The ball may go below the edge by one frame's travel at most, since the check runs every
    // frame.
    EXPECT_GT(lowest, -12.0f - BALL_SPEED * FRAME - 1e-3f);
    EXPECT_EQ(reports->count, 1);
}

TEST_F(BombTest, LaunchDuringPauseWaitsForTheResume) {
    StartGame();
    gm->Pause();
    // Taken after the pause has begun, so the ball has to pick up the paused state from the
    // session and not from a pause event during its flight.
    Bomb* b = TakeBall();
    b->Launch(Line({-3, -5, 0}, {-3, 20, 0}), true, false);
    EXPECT_EQ(b->State(), Bomb::STATE::PAUSED);
    RunSeconds(0.5f);
    // The launch already puts the ball on the first point of its path; the pause holds back only
    // the movement.
    EXPECT_EQ(b->GetTransform().Position(), (engine::Vec3{-3, -5, 0}));
    gm->Resume();
    // Resuming changes the state at once, before any frame has run; the movement starts with the
    // next frame.
    EXPECT_EQ(b->State(), Bomb::STATE::LAUNCHED);
    host.RunFrame();
    EXPECT_GT(b->GetTransform().Position().y, -5.0f);
}

TEST_F(BombTest, GameOverFreezesTheBallWhereItIs) {
    Bomb* b = TakeBall();
    b->Launch(Line({-3, -5, 0}, {-3, 20, 0}), true, false);
    host.RunFrames(3);
    b->GameOver();
    const engine::Vec3 at = b->GetTransform().Position();
    RunSeconds(0.5f);
    // The comparison is exact: a frozen ball must not drift even slightly in half a second.
    EXPECT_EQ(b->GetTransform().Position(), at);
    EXPECT_EQ(b->State(), Bomb::STATE::GAME_OVER);
}

TEST_F(BombTest, StruckBallExplodesAndReturnsToThePool) {
    Bubble* target = Place(Index(5, 3), RED);
    Sync();
    const engine::Vec3 cell = CellWorld(Index(5, 3));
    Bomb* b = TakeBall(RED);
    // The last argument turns the booster look on, which is why the trail is drawn during this
    // flight.
    b->Launch(Line({cell.x, -5.0f, 0}, {cell.x, cell.y - 0.6f, 0}), true, true);
    EXPECT_TRUE(b->trailRenderer->Enabled()) << "a booster ball draws its trail";
    ASSERT_TRUE(RunUntil([&] { return b->State() == Bomb::STATE::SNAPPED; }, 1.0f));
    EXPECT_EQ(target->CurrentResistance(), 2);
    EXPECT_TRUE(b->bombExplosionOnFireVFX->IsPlaying());
    EXPECT_FALSE(b->trailRenderer->Enabled());
    // The two waits bracket the 0.2 s delay: after 0.1 s the ball is still active so that its
    // explosion can be seen, and by 0.25 s it is back in the pool.
    RunSeconds(0.1f);
    EXPECT_TRUE(b->GetGameObject().ActiveSelf());
    RunSeconds(0.15f);
    EXPECT_FALSE(b->GetGameObject().ActiveSelf()) << "back in the pool 0.2 s after the strike";
}

TEST_F(BombTest, NoDecreaseTextWhileTheBallIsHiddenOrTheTextsRunOut) {
    Bubble* target = Place(Index(5, 3), RED);
    Sync();
    Bomb* b = TakeBall(RED);
    b->SetGraphicsActive(false);
    b->DisplayDecreaseText(target);
    EXPECT_EQ(ActiveDecreaseTexts(), 0);
    b->SetGraphicsActive(true);
    // Asks for three texts more than the pool holds. The extra calls must simply show nothing,
    // without creating objects or failing.
    for (int i = 0; i < DECREASE_TEXTS + 3; ++i) b->DisplayDecreaseText(target);
    EXPECT_EQ(ActiveDecreaseTexts(), DECREASE_TEXTS) << "the pool does not grow for texts";
    DecreaseText* shown = dynamic_cast<DecreaseText*>(pool->Objects(typeid(DecreaseText))[0]);
    ASSERT_NE(shown, nullptr);
    // The text appears at the bubble's graphics container, so that transform gives the expected
    // position and not the bubble's root.
    const engine::Vec3 at = target->GraphicsContainer()->GetTransform().Position();
    EXPECT_EQ(shown->GetTransform().Position(), at);
}

}  // namespace
}  // namespace hexfall::shooting
