/*
 * Checks helpers for shuffling and picking from lists, scaling touch positions, turning about z
 * and drawing a point. The tests of random order run a second generator from the same seed and
 * repeat the expected draws by hand. Comparing the two states at the end catches a draw too many
 * or too few, even when the result itself looks right.
 */
#include "framework/util/ExtensionMethods.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <array>
#include <map>
#include <numeric>
#include <string>
#include <vector>

namespace {

using Vellum::ExtensionMethods;

// Fixed, so that the statistical checks below give the same counts on each run.
constexpr std::uint32_t SEED = 20240611u;

// Two generators with the same seed are in the same state when their next raw outputs agree;
// comparing a few guards against a lucky match.
void ExpectSameState(engine::Random& a, engine::Random& b) {
    // The comparison itself advances both generators, so it belongs at the end of a test.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(a.NextRaw(), b.NextRaw()) << "raw draw " << i;
}

// The parameter is the length of the list.
class ShuffleTest : public testing::TestWithParam<int> {};

// The order a seed produces is part of replaying a run: from the end, element n - 1 swaps with
// one drawn from [0, n), for n from the length down to 2, and nothing else is drawn.
TEST_P(ShuffleTest, SwapsFromTheEndAndDrawsNothingElse) {
    const int n = GetParam();
    std::vector<int> list(static_cast<std::size_t>(n));
    std::iota(list.begin(), list.end(), 100);
    std::vector<int> expected = list;

    engine::Random random(SEED);
    ExtensionMethods::Shuffle(list, random);

    engine::Random replay(SEED);
    // For a length of 3 this draws from [0, 3) and swaps with index 2, then draws from [0, 2) and
    // swaps with index 1. Lengths 0 and 1 draw nothing.
    for (int m = n; m > 1; --m) {
        int k = replay.Range(0, m);
        std::swap(expected[static_cast<std::size_t>(k)], expected[static_cast<std::size_t>(m - 1)]);
    }
    EXPECT_EQ(list, expected);
    ExpectSameState(random, replay);
}

INSTANTIATE_TEST_SUITE_P(Lengths, ShuffleTest, testing::Values(0, 1, 2, 3, 8, 50));

// Every order of three comes out about equally often; an off-by-one in the draw range (a
// cyclic shuffle) never leaves an element in place.
TEST(Shuffle, AllOrdersOfThreeAreEquallyLikely) {
    engine::Random random(SEED);
    std::map<std::array<int, 3>, int> counts;
    const int rounds = 6000;
    for (int i = 0; i < rounds; ++i) {
        std::array<int, 3> list{1, 2, 3};
        ExtensionMethods::Shuffle(list, random);
        ++counts[list];
    }
    // Three elements have six orders. A cyclic shuffle reaches only two of them and would stop
    // here.
    ASSERT_EQ(counts.size(), 6u);
    for (const auto& [order, count] : counts) {
        // Each order is expected 1000 times in 6000 rounds with a standard deviation of about 29,
        // so 200 either way is a wide margin that still exposes a biased draw.
        EXPECT_GT(count, 800) << order[0] << order[1] << order[2];
        EXPECT_LT(count, 1200) << order[0] << order[1] << order[2];
    }
}

TEST(RandomItem, DrawsTheIndexFromTheHalfOpenLengthRange) {
    const std::vector<std::string> list{"a", "b", "c"};
    engine::Random random(SEED);
    engine::Random replay(SEED);
    std::map<std::string, int> seen;
    for (int i = 0; i < 300; ++i) {
        std::string item = ExtensionMethods::RandomItem(list, random);
        // One replayed draw for each pick keeps the two generators in step; a pick that drew twice
        // would soon differ.
        EXPECT_EQ(item, list[static_cast<std::size_t>(replay.Range(0, 3))]);
        ++seen[item];
    }
    EXPECT_EQ(seen.size(), 3u) << "the last element must be reachable";
    ExpectSameState(random, replay);
}

// An empty list must leave the generator alone, or later draws of a replayed run would shift.
TEST(RandomItem, EmptyListGivesTheZeroValueWithoutDrawing) {
    engine::Random random(SEED);
    engine::Random untouched(SEED);

    EXPECT_EQ(ExtensionMethods::RandomItem(std::vector<int>{}, random), 0);
    EXPECT_EQ(ExtensionMethods::RandomItem(std::vector<float>{}, random), 0.0f);
    EXPECT_EQ(ExtensionMethods::RandomItem(std::vector<std::string>{}, random), "");
    EXPECT_EQ(ExtensionMethods::RandomItem(std::vector<const int*>{}, random), nullptr);
    // Engine colours default to white and rotations to identity; an empty pick is all zero.
    EXPECT_EQ(ExtensionMethods::RandomItem(std::vector<engine::Color>{}, random),
              engine::Color(0, 0, 0, 0));
    EXPECT_EQ(ExtensionMethods::RandomItem(std::vector<engine::Quat>{}, random),
              (engine::Quat{0, 0, 0, 0}));
    EXPECT_EQ(ExtensionMethods::RandomItem(std::vector<engine::Vec2>{}, random), engine::Vec2());
    ExpectSameState(random, untouched);
}

TEST(RandomItem, SingleElementIsAlwaysPicked) {
    engine::Random random(SEED);
    const std::vector<int> list{7};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(ExtensionMethods::RandomItem(list, random), 7);
}

// Both coordinates are divided by the height, so x is not limited to 1 and keeps the aspect ratio:
// 540 / 1920 is 0.28125. Negative values keep their sign, and a height of zero gives zero instead
// of a division.
TEST(TouchPosition, IsMeasuredInScreenHeights) {
    const struct {
        engine::Vec2 pixels;
        float screenHeight;
        engine::Vec2 expected;
    } cases[] = {
        {{540.0f, 960.0f}, 1920.0f, {0.28125f, 0.5f}},
        {{1080.0f, 0.0f}, 1920.0f, {0.5625f, 0.0f}},
        {{-96.0f, 192.0f}, 1920.0f, {-0.05f, 0.1f}},
        {{540.0f, 960.0f}, 0.0f, {0.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        engine::Vec2 position = ExtensionMethods::GetTouchPosition(c.pixels, c.screenHeight);
        // A movement is scaled just like a position, so both share one expected value.
        engine::Vec2 delta = ExtensionMethods::GetTouchDeltaPosition(c.pixels, c.screenHeight);
        EXPECT_FLOAT_EQ(position.x, c.expected.x);
        EXPECT_FLOAT_EQ(position.y, c.expected.y);
        EXPECT_FLOAT_EQ(delta.x, c.expected.x);
        EXPECT_FLOAT_EQ(delta.y, c.expected.y);
    }
}

// Angles read back lie between 0 and 360, which is why -90 is expected as 270. The x and y angles
// must survive the change.
TEST(Rotation2D, ReplacesOnlyTheZAngle) {
    const struct {
        engine::Vec3 euler;
        float newZ;
        float expectedZ;
    } cases[] = {
        {{10.0f, 20.0f, 30.0f}, 75.0f, 75.0f},
        {{0.0f, 0.0f, 45.0f}, -90.0f, 270.0f},
        {{350.0f, 5.0f, 0.0f}, 180.0f, 180.0f},
    };
    for (const auto& c : cases) {
        engine::Quat rotation = engine::Quat::FromEuler(c.euler);
        EXPECT_NEAR(ExtensionMethods::GetRotation2D(rotation), c.euler.z, 1e-3f);

        engine::Vec3 result = ExtensionMethods::SetRotation2D(rotation, c.newZ).ToEuler();
        EXPECT_NEAR(result.x, c.euler.x, 1e-3f);
        EXPECT_NEAR(result.y, c.euler.y, 1e-3f);
        EXPECT_NEAR(result.z, c.expectedZ, 1e-3f);
    }
}

// Under a parent turned 90 degrees the world angle is not the local one.
TEST(Rotation2D, WorksOnTheWorldRotationOfATransform) {
    engine::Host host;
    engine::Transform& parent = host.GetScene().CreateObject("parent").GetTransform();
    engine::Transform& child = host.GetScene().CreateObject("child", &parent).GetTransform();
    parent.SetLocalEulerAngles({0, 0, 90});
    child.SetLocalEulerAngles({0, 0, 10});

    // The parent's 90 and the child's own 10 add up.
    EXPECT_NEAR(ExtensionMethods::GetRotation2D(child), 100.0f, 1e-3f);
    ExtensionMethods::SetRotation2D(child, 45.0f);
    EXPECT_NEAR(child.EulerAngles().z, 45.0f, 1e-3f);
    // To face 45 in the world under a parent at 90, the child needs -45 of its own, read back as
    // 315.
    EXPECT_NEAR(child.LocalEulerAngles().z, 315.0f, 1e-3f);
}

// The size is the full length of each line, so 0.5 reaches 0.25 to either side of the point: the x
// line runs from 0.75 to 1.25. The lines come in the order x, y, z.
TEST(DrawPoint, DrawsThreeCentredAxisLines) {
    struct Line {
        engine::Vec3 from, to;
        engine::Color color;
        float duration;
    };
    std::vector<Line> lines;
    const engine::Color red(1, 0, 0, 1);
    ExtensionMethods::DrawPoint(
        {1.0f, 2.0f, 3.0f}, 0.5f, red, 2.0f,
        [&](engine::Vec3 from, engine::Vec3 to, engine::Color color, float duration) {
            lines.push_back({from, to, color, duration});
        });
    ASSERT_EQ(lines.size(), 3u);
    // Quarters are exact in binary, so rounding does not disturb these comparisons.
    const engine::Vec3 expectedFrom[] = {{0.75f, 2, 3}, {1, 1.75f, 3}, {1, 2, 2.75f}};
    const engine::Vec3 expectedTo[] = {{1.25f, 2, 3}, {1, 2.25f, 3}, {1, 2, 3.25f}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i].from, expectedFrom[i]) << "line " << i;
        EXPECT_EQ(lines[i].to, expectedTo[i]) << "line " << i;
        EXPECT_EQ(lines[i].color, red);
        EXPECT_EQ(lines[i].duration, 2.0f);
    }
    ExtensionMethods::DrawPoint({}, 1.0f, red, 0.0f, nullptr);  // no drawer: nothing happens
}

}  // namespace
