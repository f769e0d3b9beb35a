// Trajectory prediction against real walls and bubbles: reflections, the end point pulled back
// short of the first bubble, the predicted targets, and the guide the preview lays.

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "tests/gameplay/ShootingFixture.h"

namespace hexfall::shooting {
namespace {

using ::testing::Test;

class TrajectoryTest : public ShootingFixture {
protected:
    static constexpr float EPS = 1e-3f;

    /// The cell whose centre is nearest `p`, and that distance.
    std::pair<int, float> NearestCell(engine::Vec3 p) const {
        int best = -1;
        float bestDistance = std::numeric_limits<float>::max();
        for (int i = 0; i < ROWS * COLUMNS; ++i) {
            float d = (CellWorld(i) - p).Length();
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        return {best, bestDistance};
    }

    /// Places a bubble of `c` on the first cell that lies on the line, from `distance` units
    /// along segment `segment` of `path` on (at most one unit further).
    Bubble* PlaceOnSegment(const TrajectoryPath& path, std::size_t segment, float distance,
                           engine::Color c) {
        engine::Vec3 a = path.points.at(segment);
        engine::Vec3 b = path.points.at(segment + 1);
        engine::Vec3 dir = (b - a) / (b - a).Length();
        auto [index, offset] = NearestCell(a + dir * distance);
        for (float more = 0.05f; offset >= 0.45f && more <= 1.0f; more += 0.05f)
            std::tie(index, offset) = NearestCell(a + dir * (distance + more));
        EXPECT_LT(offset, 0.45f) << "no cell close enough to the line";
        Bubble* bubble = Place(index, c);
        Sync();
        return bubble;
    }

    static void ExpectNear(engine::Vec3 actual, engine::Vec3 expected, float eps = EPS) {
        EXPECT_NEAR(actual.x, expected.x, eps);
        EXPECT_NEAR(actual.y, expected.y, eps);
    }

    int ShownDots() const {
        int n = 0;
        for (LauncherDot* d : trajectory->Dots()) n += d->IsAvailable() ? 0 : 1;
        return n;
    }
};

TEST_F(TrajectoryTest, DotsAreThePoolsPreparedSet) {
    EXPECT_EQ(trajectory->Dots().size(), static_cast<std::size_t>(DOTS));
}

TEST_F(TrajectoryTest, StraightShotEndsHalfARadiusShortOfTheBubble) {
    Bubble* target = Place(Index(5, 3), BLUE);
    Sync();
    const engine::Vec3 c = CellWorld(Index(5, 3));
    const engine::Vec3 start{c.x, -6.5f, 0.0f};

    TrajectoryPath other = trajectory->UpdatePhysicRay({0, 1, 0}, RED, start);
    ASSERT_EQ(other.points.size(), 2u);
    ExpectNear(other.points[0], start);
    // The ray meets the bubble's surface at c.y - radius; the end is pulled back 0.4 * 0.5.
    ExpectNear(other.points[1], {c.x, c.y - BUBBLE_RADIUS - trajectory->bubbleRadius * 0.5f, 0});
    EXPECT_TRUE(other.targetBubbles.empty()) << "another colour predicts no targets";

    TrajectoryPath same = trajectory->UpdatePhysicRay({0, 1, 0}, BLUE, start);
    ASSERT_EQ(same.targetBubbles.size(), 1u);
    EXPECT_EQ(same.targetBubbles[0], target);
}

TEST_F(TrajectoryTest, PreviewDrawsTheWholeStraightPathAndPutsTheGhostOnItsEnd) {
    Place(Index(5, 3), BLUE);
    Sync();
    const engine::Vec3 c = CellWorld(Index(5, 3));
    // The preview starts 0.6 above the trajectory's own position.
    trajectory->GetTransform().SetPosition({c.x, -7.1f, 0.0f});

    TrajectoryPath path = trajectory->UpdateRay(0.0f, RED);
    ASSERT_EQ(path.points.size(), 2u);
    ExpectNear(path.points[0], {c.x, -6.5f, 0});
    ASSERT_NE(trajectory->bubbleHelper, nullptr);
    EXPECT_TRUE(trajectory->bubbleHelper->GetGameObject().ActiveSelf());
    ExpectNear(trajectory->bubbleHelper->Position(), path.points[1]);

    const float length = (path.points[1] - path.points[0]).Length();
    const int expected = static_cast<int>(std::ceil(length / trajectory->distanceBetweenDots));
    EXPECT_EQ(ShownDots(), expected);
    // Dots run from the start, one spacing apart, in the shot's colour and at their own scale.
    LauncherDot* second = trajectory->Dots()[1];
    ExpectNear(second->GetTransform().Position(),
               path.points[0] + engine::Vec3{0, trajectory->distanceBetweenDots, 0});
    EXPECT_EQ(second->Color(), RED);
    EXPECT_EQ(second->GetTransform().LocalScale(), second->InitialScale());

    trajectory->Hide();
    EXPECT_EQ(ShownDots(), 0);
    EXPECT_FALSE(trajectory->bubbleHelper->GetGameObject().ActiveSelf());
    EXPECT_EQ(trajectory->Line()->PositionCount(), 0);
}

TEST_F(TrajectoryTest, RayThatMeetsNothingEndsOneHundredUnitsAway) {
    const engine::Vec3 start{0.0f, -6.5f, 0.0f};
    TrajectoryPath path = trajectory->UpdatePhysicRay({0, 1, 0}, RED, start);
    ASSERT_EQ(path.points.size(), 2u);
    ExpectNear(path.points[0], start);
    ExpectNear(path.points[1], start + engine::Vec3{0, 100, 0});
    EXPECT_TRUE(path.targetBubbles.empty());
}

/// The guide for balls of each radius: 0 turns the centre on the wall's face.
class TrajectoryWallTest : public TrajectoryTest, public ::testing::WithParamInterface<float> {};

TEST_P(TrajectoryWallTest, ReflectionPointsSitJustOffEachWallWithTheBallsEdgeOnIt) {
    const float radius = GetParam();
    trajectory->ballRadius = radius;
    // 60 degrees to the left: left wall, right wall, then up and out.
    const engine::Vec3 start{0.0f, -6.5f, 0.0f};
    const engine::Vec3 dir = Trajectory::DirectionOf(60.0f);
    TrajectoryPath path = trajectory->UpdatePhysicRay(dir, RED, start);
    ASSERT_GE(path.points.size(), 4u);
    const engine::Vec3 r1 = path.points[1];
    const engine::Vec3 r2 = path.points[2];
    // The centre turns a radius inside each face, then steps off along the reflected direction
    // (0.866, 0.5) by DISTANCE_FROM_WALL.
    const float turnX = WALL_FACE - radius;
    EXPECT_NEAR(r1.x, -turnX + std::cos(30.0f * engine::kDegToRad) * 0.1f, EPS);
    EXPECT_NEAR(r2.x, turnX - std::cos(30.0f * engine::kDegToRad) * 0.1f, EPS);
    EXPECT_GT(r2.y, r1.y);
    // Angle in equals angle out: the second turn is on the line leaving r1 along the first
    // reflected direction (cos 30, sin 30), and r2 sits 0.1 off it along the second.
    const engine::Vec2 out1{std::cos(30.0f * engine::kDegToRad), 0.5f};
    const engine::Vec2 out2{-out1.x, 0.5f};
    const engine::Vec2 turn2 = r2.XY() - out2 * Trajectory::DISTANCE_FROM_WALL;
    EXPECT_NEAR(turn2.x, turnX, EPS);
    EXPECT_NEAR(engine::Vec2::Cross(turn2 - r1.XY(), out1), 0.0f, EPS);
    // The first turn lies on the line the shot left along.
    const engine::Vec2 turn1 = r1.XY() - out1 * Trajectory::DISTANCE_FROM_WALL;
    EXPECT_NEAR(engine::Vec2::Cross(turn1 - start.XY(), dir.XY()), 0.0f, EPS);
}

INSTANTIATE_TEST_SUITE_P(BallRadii, TrajectoryWallTest, ::testing::Values(0.0f, 0.2f, 0.45f));

TEST_F(TrajectoryTest, BallStartingCloserToTheWallThanItsRadiusTurnsWhereItIs) {
    trajectory->ballRadius = 0.5f;
    const engine::Vec3 start{-WALL_FACE + 0.2f, -6.5f, 0.0f};
    const engine::Vec3 dir = Trajectory::DirectionOf(45.0f);
    TrajectoryPath path = trajectory->UpdatePhysicRay(dir, RED, start);
    ASSERT_GE(path.points.size(), 3u);
    // Never behind the start: the turn is the start itself, and the ball leaves to the right.
    const engine::Vec3 out = Trajectory::DirectionOf(-45.0f);
    ExpectNear(path.points[1], start + out * Trajectory::DISTANCE_FROM_WALL);
}

TEST_F(TrajectoryTest, TwoReflectionsShowThreePointsAndPredictNoTargets) {
    const float angle = 60.0f;
    const TrajectoryPath free = trajectory->UpdatePhysicRay(angle, RED);
    ASSERT_GE(free.points.size(), 4u);
    Bubble* struck = PlaceOnSegment(free, 2, 2.0f, RED);
    ASSERT_NE(struck, nullptr);

    TrajectoryPath path = trajectory->UpdateRay(angle, RED);
    ASSERT_EQ(path.points.size(), 4u) << "start, two reflections, end";
    EXPECT_TRUE(path.targetBubbles.empty())
        << "beyond the displayed rays the shot's colour is not predicted";
    // The ghost bubble sits on the last displayed point: the second reflection.
    ExpectNear(trajectory->bubbleHelper->Position(), path.points[2]);
    const float shownLength =
        (path.points[1] - path.points[0]).Length() + (path.points[2] - path.points[1]).Length();
    const float d = trajectory->distanceBetweenDots;
    const int expected =
        static_cast<int>(std::ceil((path.points[1] - path.points[0]).Length() / d)) +
        static_cast<int>(std::ceil((path.points[2] - path.points[1]).Length() / d));
    ASSERT_LT(shownLength / d, static_cast<float>(DOTS)) << "the fixture needs enough dots";
    EXPECT_EQ(ShownDots(), expected);
}

TEST_F(TrajectoryTest, OneReflectionOntoItsColourTargetsTheConnectedGroup) {
    const float angle = 45.0f;
    const TrajectoryPath free = trajectory->UpdatePhysicRay(angle, RED);
    ASSERT_GE(free.points.size(), 3u);
    Bubble* struck = PlaceOnSegment(free, 1, 2.5f, RED);
    ASSERT_NE(struck, nullptr);
    const NeighborIndexes n = grid->GetNeighborsIndexes(struck->Index());
    // Upper-left stays off the line; right and upper-right lie beyond the struck bubble.
    Bubble* right = Place(n[3], RED);
    Bubble* upperRight = Place(n[1], RED);
    Bubble* otherColour = Place(n[0], BLUE);
    // Two cells left of the (empty) left neighbour: same row, not connected.
    const int far = grid->IsSameLine(n[2] - 1, struck->Index()) ? n[2] - 1 : n[3] + 2;
    ASSERT_TRUE(grid->IsSameLine(far, struck->Index()));
    Bubble* unconnected = Place(far, RED);
    Sync();

    TrajectoryPath path = trajectory->UpdatePhysicRay(angle, RED);
    ASSERT_EQ(path.points.size(), 3u);
    auto& t = path.targetBubbles;
    EXPECT_EQ(t.size(), 3u);
    for (Bubble* b : {struck, right, upperRight})
        EXPECT_NE(std::find(t.begin(), t.end(), b), t.end());
    for (Bubble* b : {otherColour, unconnected})
        EXPECT_EQ(std::find(t.begin(), t.end(), b), t.end());
}

TEST_F(TrajectoryTest, ShortSegmentStillGetsOneDotAndUnusedDotsAreParked) {
    const engine::Vec3 a{1.0f, 1.0f, 0.0f};
    TrajectoryPath path;
    trajectory->DisplayDots({a, a, a + engine::Vec3{0.1f, 0.0f, 0.0f}}, GREEN, path);
    EXPECT_EQ(ShownDots(), 1) << "a zero-length pair lays nothing, a short one a single dot";
    ExpectNear(trajectory->Dots()[0]->GetTransform().Position(), a);
    const engine::Vec3 parked = trajectory->Dots()[1]->GetTransform().Position();
    EXPECT_EQ(parked, (engine::Vec3{10000, 10000, 10000}));
}

TEST_F(TrajectoryTest, LongGuideIsCutWhereTheDotsRunOut) {
    TrajectoryPath path;
    trajectory->DisplayDots({{0, 0, 0}, {0, 100, 0}}, GREEN, path);
    EXPECT_EQ(ShownDots(), DOTS);
}

TEST_F(TrajectoryTest, FiftyReflectionsEndTheSearchFarAway) {
    // Straight across between the two walls: every ray comes back to the other wall.
    const engine::Vec3 start{0.0f, 0.0f, 0.0f};
    TrajectoryPath path = trajectory->UpdatePhysicRay({-1, 0, 0}, RED, start);
    ASSERT_EQ(path.points.size(), 1u + Trajectory::MAX_REFLECTIONS + 1u);
    const engine::Vec3 last = path.points[path.points.size() - 2];
    ExpectNear(path.points.back(), last + engine::Vec3{-100, 0, 0}, 1e-2f);
}

TEST_F(TrajectoryTest, BurstBubblesAreNotSeen) {
    Bubble* b = Place(Index(5, 3), BLUE, 1);
    Sync();
    b->DoDecrementBubble(false);
    b->DestroyBubbleIfNeeded();
    const engine::Vec3 c = CellWorld(Index(5, 3));
    TrajectoryPath path = trajectory->UpdatePhysicRay({0, 1, 0}, BLUE, {c.x, -6.5f, 0});
    ASSERT_EQ(path.points.size(), 2u);
    EXPECT_NEAR(path.points[1].y, -6.5f + 100.0f, EPS);
}

}  // namespace
}  // namespace hexfall::shooting
