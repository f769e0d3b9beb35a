/*
 * Runs each position, scale and rotation helper on one child transform and compares the result
 * with hand-computed vectors. The fixture's parent is both moved and scaled, so a helper that
 * mixes up world and local space lands on a different point. The cases are tables of lambdas, and
 * each loop puts the child back to its starting values before a case, which keeps the cases
 * independent of their order.
 */
#include "framework/util/TransformUtils.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/core/Transform.h"

namespace {

using engine::Transform;
using engine::Vec3;
using Vellum::TransformUtils;

// Compares per axis within 0.0001, because world positions and angles go through float arithmetic.
// The label names the table row that failed, since all rows share these three lines.
void ExpectVecNear(Vec3 actual, Vec3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// A child under a moved and doubled parent, so world and local positions differ in both offset
// and scale: child local (1, 1, 1) sits at world (12, 2, 2).
class TransformUtilsTest : public testing::Test {
protected:
    // The parent has no rotation, so world = 10 + 2 * local on x and 2 * local on y and z. The
    // child's own angles do not move its origin, but they would expose a helper that moved it
    // along the child's turned axes.
    void SetUp() override {
        parent.SetLocalPosition({10, 0, 0});
        parent.SetLocalScale({2, 2, 2});
        child.SetLocalPosition({1, 1, 1});
        child.SetLocalEulerAngles({10, 20, 30});
    }

    // The host must stay declared before the two references: members are initialised in
    // declaration order, and both initialisers create their objects in its scene.
    engine::Host host;
    Transform& parent = host.GetScene().CreateObject("parent").GetTransform();
    Transform& child = host.GetScene().CreateObject("child", &parent).GetTransform();
};

// One helper call with the child's expected position in both spaces afterwards. Checking both also
// shows that the axes the helper should leave alone kept their values.
struct MoveCase {
    const char* name;
    std::function<void(Transform&)> move;
    Vec3 world;
    Vec3 local;
};

TEST_F(TransformUtilsTest, MovesInTheRightSpaceAndOnlyOnTheRightAxis) {
    // Each row starts from local (1, 1, 1), world (12, 2, 2). A world step is halved on its way to
    // local: adding (1, 2, 3) gives local (1.5, 2, 2.5). A local step is doubled on its way to
    // world: the same vector gives world (14, 6, 8). Setting world x to 20 gives local (20 - 10) /
    // 2 = 5, and setting the world position to the origin gives local x = -5.
    const MoveCase cases[] = {
        {"AddPosition",
         [](Transform& t) {
             TransformUtils::AddPosition(t, Vec3{1, 2, 3});
         },
         {13, 4, 5},
         {1.5f, 2, 2.5f}},
        {"AddPositionXYZ",
         [](Transform& t) { TransformUtils::AddPosition(t, 1, 2, 3); },
         {13, 4, 5},
         {1.5f, 2, 2.5f}},
        {"AddPositionX",
         [](Transform& t) { TransformUtils::AddPositionX(t, 2); },
         {14, 2, 2},
         {2, 1, 1}},
        {"AddPositionY",
         [](Transform& t) { TransformUtils::AddPositionY(t, 2); },
         {12, 4, 2},
         {1, 2, 1}},
        {"AddPositionZ",
         [](Transform& t) { TransformUtils::AddPositionZ(t, -2); },
         {12, 2, 0},
         {1, 1, 0}},
        {"AddLocalPosition",
         [](Transform& t) {
             TransformUtils::AddLocalPosition(t, Vec3{1, 2, 3});
         },
         {14, 6, 8},
         {2, 3, 4}},
        {"AddLocalPositionXYZ",
         [](Transform& t) { TransformUtils::AddLocalPosition(t, 1, 2, 3); },
         {14, 6, 8},
         {2, 3, 4}},
        {"AddLocalPositionX",
         [](Transform& t) { TransformUtils::AddLocalPositionX(t, 1); },
         {14, 2, 2},
         {2, 1, 1}},
        {"AddLocalPositionY",
         [](Transform& t) { TransformUtils::AddLocalPositionY(t, 1); },
         {12, 4, 2},
         {1, 2, 1}},
        {"AddLocalPositionZ",
         [](Transform& t) { TransformUtils::AddLocalPositionZ(t, -1); },
         {12, 2, 0},
         {1, 1, 0}},
        {"SetPosition",
         [](Transform& t) { TransformUtils::SetPosition(t, 0, 0, 0); },
         {0, 0, 0},
         {-5, 0, 0}},
        {"SetPositionX",
         [](Transform& t) { TransformUtils::SetPositionX(t, 20); },
         {20, 2, 2},
         {5, 1, 1}},
        {"SetPositionY",
         [](Transform& t) { TransformUtils::SetPositionY(t, 0); },
         {12, 0, 2},
         {1, 0, 1}},
        {"SetPositionZ",
         [](Transform& t) { TransformUtils::SetPositionZ(t, 6); },
         {12, 2, 6},
         {1, 1, 3}},
        {"SetLocalPosition",
         [](Transform& t) { TransformUtils::SetLocalPosition(t, 3, 4, 5); },
         {16, 8, 10},
         {3, 4, 5}},
        {"SetLocalPositionX",
         [](Transform& t) { TransformUtils::SetLocalPositionX(t, 3); },
         {16, 2, 2},
         {3, 1, 1}},
        {"SetLocalPositionY",
         [](Transform& t) { TransformUtils::SetLocalPositionY(t, 3); },
         {12, 6, 2},
         {1, 3, 1}},
        {"SetLocalPositionZ",
         [](Transform& t) { TransformUtils::SetLocalPositionZ(t, 3); },
         {12, 2, 6},
         {1, 1, 3}},
    };
    for (const MoveCase& c : cases) {
        // All rows move the same child, so without this reset the offsets would add up from row to
        // row.
        child.SetLocalPosition({1, 1, 1});
        c.move(child);
        ExpectVecNear(child.Position(), c.world, std::string(c.name) + " world");
        ExpectVecNear(child.LocalPosition(), c.local, std::string(c.name) + " local");
    }
}

TEST_F(TransformUtilsTest, SetsLocalScaleOnOneAxisOrAll) {
    const struct {
        const char* name;
        std::function<void(Transform&)> change;
        Vec3 scale;
    } cases[] = {
        {"vector",
         [](Transform& t) {
             TransformUtils::SetLocalScale(t, Vec3{4, 5, 6});
         },
         {4, 5, 6}},
        {"xyz", [](Transform& t) { TransformUtils::SetLocalScale(t, 4, 5, 6); }, {4, 5, 6}},
        {"x", [](Transform& t) { TransformUtils::SetLocalScaleX(t, 7); }, {7, 2, 3}},
        {"y", [](Transform& t) { TransformUtils::SetLocalScaleY(t, 7); }, {1, 7, 3}},
        {"z", [](Transform& t) { TransformUtils::SetLocalScaleZ(t, 7); }, {1, 2, 7}},
    };
    for (const auto& c : cases) {
        // Three different start values make a write to the wrong axis visible: setting y to 7 must
        // give (1, 7, 3).
        child.SetLocalScale({1, 2, 3});
        c.change(child);
        ExpectVecNear(child.LocalScale(), c.scale, c.name);
    }
}

TEST_F(TransformUtilsTest, ReplacesOneLocalEulerAngle) {
    const struct {
        const char* name;
        std::function<void(Transform&)> turn;
        // Angles read back in the range from 0 to 360, so -60 on z is expected as 300. The other
        // two angles must survive the change, although the rotation is set as a whole.
        Vec3 euler;
    } cases[] = {
        {"x", [](Transform& t) { TransformUtils::SetLocalRotationX(t, 40); }, {40, 20, 30}},
        {"y", [](Transform& t) { TransformUtils::SetLocalRotationY(t, 50); }, {10, 50, 30}},
        {"z", [](Transform& t) { TransformUtils::SetLocalRotationZ(t, -60); }, {10, 20, 300}},
    };
    for (const auto& c : cases) {
        // Restores all three angles, because each row expects the two it does not touch to be 10,
        // 20 or 30.
        child.SetLocalEulerAngles({10, 20, 30});
        c.turn(child);
        ExpectVecNear(child.LocalEulerAngles(), c.euler, c.name);
    }
}

}  // namespace
