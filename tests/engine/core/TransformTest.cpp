#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iterator>

#include "engine/core/BitCast.h"
#include "engine/core/Host.h"

namespace engine {
namespace {

void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class TransformTest : public ::testing::Test {
protected:
    Host host;
    Scene& scene = host.GetScene();
    Transform& parent = scene.CreateObject("parent").GetTransform();
    Transform& child = scene.CreateObject("child", &parent).GetTransform();
};

TEST_F(TransformTest, ChildFollowsParentTranslationRotationAndScale) {
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalEulerAngles({0, 0, 90});
    parent.SetLocalScale({2, 2, 1});
    child.SetLocalPosition({1, 0, 0});
    // Scale, then rotation, then translation: (1, 0, 0) becomes (2, 0, 0), turns to (0, 2, 0) and
    // is moved to (10, 2, 0).
    ExpectNear(child.Position(), {10, 2, 0});
    ExpectNear(child.LossyScale(), {2, 2, 1});
    ExpectNear(child.EulerAngles(), {0, 0, 90});
    ExpectNear(parent.InverseTransformPoint(child.Position()), {1, 0, 0});
}

TEST_F(TransformTest, SetPositionAndRotationInWorldSpaceUnderARotatedParent) {
    parent.SetLocalEulerAngles({0, 0, 45});
    parent.SetLocalPosition({3, 4, 0});
    child.SetPosition({-1, 2, 0});
    child.SetEulerAngles({0, 0, 10});
    ExpectNear(child.Position(), {-1, 2, 0});
    ExpectNear(child.EulerAngles(), {0, 0, 10});
    // 10 - 45 is -35, which is given back in the range from 0 to 360 as 325.
    ExpectNear(child.LocalEulerAngles(), {0, 0, 325});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseOnlyWhenAsked) {
    parent.SetLocalPosition({5, 5, 0});
    child.SetLocalPosition({1, 0, 0});
    Transform& other = scene.CreateObject("other").GetTransform();
    other.SetLocalPosition({-2, 0, 0});
    child.SetParent(&other, true);
    // The kept world position (6, 5, 0) becomes local (6 + 2, 5, 0) = (8, 5, 0) under other; the
    // next SetParent carries that local value over unchanged.
    ExpectNear(child.Position(), {6, 5, 0});
    child.SetParent(&parent, false);
    ExpectNear(child.LocalPosition(), {8, 5, 0});
    EXPECT_EQ(other.ChildCount(), 0u);
    EXPECT_EQ(parent.ChildCount(), 1u);
}

TEST_F(TransformTest, KeptWorldValuesFollowEveryChangeUpTheChain) {
    Transform& grandchild = scene.CreateObject("grandchild", &child).GetTransform();
    grandchild.SetLocalPosition({1, 0, 0});
    ExpectNear(grandchild.Position(), {1, 0, 0});  // kept from here on
    parent.SetLocalPosition({0, 3, 0});
    ExpectNear(grandchild.Position(), {1, 3, 0});
    child.SetLocalEulerAngles({0, 0, 90});
    // The turn by 90 degrees takes the offset (1, 0, 0) to (0, 1, 0), on top of the parent's (0,
    // 3, 0).
    ExpectNear(grandchild.Position(), {0, 4, 0});
    ExpectNear(grandchild.EulerAngles(), {0, 0, 90});
    parent.SetLocalScale({2, 2, 1});
    // The scale doubles that offset to (0, 2, 0), and 3 + 2 = 5.
    ExpectNear(grandchild.Position(), {0, 5, 0});
    ExpectNear(grandchild.LossyScale(), {2, 2, 1});
    Transform& other = scene.CreateObject("other").GetTransform();
    other.SetLocalPosition({-5, 0, 0});
    child.SetParent(&other, false);
    // With the scaled parent gone the offset is (0, 1, 0) again, added to (-5, 0, 0).
    ExpectNear(grandchild.Position(), {-5, 1, 0});
    other.SetPosition({0, 0, 0});
    ExpectNear(grandchild.Position(), {0, 1, 0});
}

TEST_F(TransformTest, MovingAParentAgainMovesChildrenReadOrNotSinceTheLastMove) {
    Transform& sibling = scene.CreateObject("sibling", &parent).GetTransform();
    Transform& grandchild = scene.CreateObject("grandchild", &sibling).GetTransform();
    sibling.SetLocalPosition({0, 1, 0});
    for (int step = 1; step <= 4; ++step) {
        parent.SetPosition({static_cast<float>(step), 0, 0});
        // Read one branch on odd steps only: the other is left stale across several moves.
        if (step % 2 == 1) ExpectNear(child.Position(), {static_cast<float>(step), 0, 0});
        // This is the grandchild's single read in the loop, so the values it keeps from step 3
        // must be given up when step 4 moves the parent.
        if (step == 3) ExpectNear(grandchild.Position(), {3, 1, 0});
    }
    ExpectNear(child.Position(), {4, 0, 0});
    ExpectNear(sibling.Position(), {4, 1, 0});
    ExpectNear(grandchild.Position(), {4, 1, 0});
    sibling.SetPosition({0, 0, 0});
    ExpectNear(grandchild.Position(), {0, 0, 0});
    ExpectNear(child.Position(), {4, 0, 0});
}

TEST_F(TransformTest, PoseChangesGrowWithEveryChangeUpTheChainAndOnlyThen) {
    Transform& grandchild = scene.CreateObject("grandchild", &child).GetTransform();
    auto seen = [&] {
        (void)grandchild.Position();  // a reader takes the pose with the count
        return grandchild.PoseChanges();
    };
    std::uint32_t last = seen();
    const std::function<void()> changes[] = {
        [&] { parent.SetPosition({1, 0, 0}); },
        [&] { parent.SetLocalEulerAngles({0, 0, 30}); },
        [&] { child.SetLocalScale({2, 2, 1}); },
        [&] { grandchild.SetLocalPosition({0, 3, 0}); },
        [&] { child.SetParent(nullptr); },
        // Two changes of an ancestor between reads, the second with the branch stale already.
        [&] {
            parent.SetPosition({5, 0, 0});
            child.SetParent(&parent);
            parent.SetPosition({6, 0, 0});
        },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        changes[i]();
        const std::uint32_t now = seen();
        EXPECT_NE(now, last) << "change " << i;
        last = now;
    }
    // Reads alone, here or of a sibling's branch, change nothing.
    Transform& sibling = scene.CreateObject("sibling", &parent).GetTransform();
    (void)sibling.Position();
    (void)parent.Rotation();
    EXPECT_EQ(seen(), last);
}

TEST_F(TransformTest, UnderAnIdentityChainWorldPointsAreLocalPointsExactly) {
    child.SetLocalPosition({0.1f, 0.7f, 0});
    EXPECT_TRUE(parent.IsWorldIdentity());
    // Compared exactly: passing the point through a rotation or scale could change its last bits,
    // so an identity parent has to leave it untouched.
    EXPECT_EQ(child.Position(), (Vec3{0.1f, 0.7f, 0}));
    child.SetPosition({1.3f, -2.9f, 0});
    EXPECT_EQ(child.LocalPosition(), (Vec3{1.3f, -2.9f, 0}));
    parent.SetLocalEulerAngles({0, 0, 30});
    EXPECT_FALSE(parent.IsWorldIdentity());
    EXPECT_FALSE(child.IsWorldIdentity());
    child.SetPosition({1, 0, 0});
    ExpectNear(child.Position(), {1, 0, 0});
    ExpectNear(parent.InverseTransformPoint({1, 0, 0}), child.LocalPosition());
}

TEST_F(TransformTest, SiblingOrderAndCycleRefusal) {
    Transform& second = scene.CreateObject("second", &parent).GetTransform();
    EXPECT_EQ(second.SiblingIndex(), 1);
    second.SetAsFirstSibling();
    EXPECT_EQ(parent.GetChild(0), &second);
#ifdef NDEBUG
    parent.SetParent(&child);  // would be a cycle: refused
    EXPECT_EQ(parent.Parent(), nullptr);
#else
    EXPECT_DEATH(parent.SetParent(&child), "cycle");  // a programmer error: asserts in debug
#endif
}

struct EulerCase {
    Vec3 degrees;
};

class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerRoundTrip, QuaternionFromEulerGivesTheSameAnglesBack) {
    Vec3 d = GetParam().degrees;
    Vec3 back = Quat::FromEuler(d).ToEuler();
    Quat q1 = Quat::FromEuler(d), q2 = Quat::FromEuler(back);
    // Compares rotations instead of angles, since different angles can describe the same rotation,
    // such as -90 and 270. The absolute value is needed because q and -q are the same rotation.
    EXPECT_NEAR(std::fabs(Quat::Dot(q1, q2)), 1.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTrip,
                         ::testing::Values(EulerCase{{0, 0, 0}}, EulerCase{{0, 0, 135}},
                                           EulerCase{{30, 0, 0}}, EulerCase{{10, 20, 30}},
                                           EulerCase{{0, 0, -90}}, EulerCase{{89, 45, 10}}));

TEST(QuatTest, AngleZIsToEulersZBitForBit) {
    // Flat rotations take the short path; the rest must still agree exactly.
    for (float z = -725.0f; z <= 725.0f; z += 0.37f) {
        for (Vec3 d : {Vec3{0, 0, z}, Vec3{0.5f, 0, z}, Vec3{0, -12, z}}) {
            const Quat q = Quat::FromEuler(d);
            const float expected = q.ToEuler().z;
            ASSERT_EQ(BitCast<std::uint32_t>(q.AngleZ()),
                      BitCast<std::uint32_t>(expected))
                << d.x << " " << d.y << " " << d.z;
        }
    }
}

TEST(QuatTest, SlerpTakesTheShortArcAndHitsItsEnds) {
    Quat a = Quat::FromEuler({0, 0, 10}), b = Quat::FromEuler({0, 0, 350});
    // The short way from 10 to 350 is 20 degrees through 0, so the middle is 0; the long way would
    // pass through 180.
    EXPECT_NEAR(Quat::Slerp(a, b, 0.5f).ToEuler().z, 0.0f, 1e-3f);
    EXPECT_NEAR(Quat::Slerp(a, b, 1.0f).ToEuler().z, 350.0f, 1e-2f);
}

}  // namespace
}  // namespace engine
