/*
 * Checks two pure helpers against hand-computed values: the bit mask for a layer, given by number
 * or by name, and the projection of a world point onto the canvas. The name lookup and the camera
 * are passed in as callables, so small lambdas stand in for them and null stands for their
 * absence. Only the last check builds a scene, to show that a transform is projected from its
 * world position.
 */
#include "framework/util/GraphicsHelper.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/core/Transform.h"

#include <climits>
#include <string>

namespace {

using Vellum::GraphicsHelper;

TEST(GetLayerMask, ShiftsOneByTheLayerNumberModulo32) {
    const struct {
        int layer;
        // The shift count is the layer modulo 32: 33 becomes 1 and gives 2, while -1 becomes 31
        // and gives the sign bit, INT_MIN.
        int mask;
    } cases[] = {{0, 1}, {8, 256}, {30, 1 << 30}, {31, INT_MIN}, {33, 2}, {-1, INT_MIN}};
    for (auto c : cases) EXPECT_EQ(GraphicsHelper::GetLayerMask(c.layer), c.mask) << c.layer;
}

TEST(GetLayerMask, LooksTheNameUpAndTreatsUnknownNamesAsMinusOne) {
    auto layers = [](std::string_view name) {
        if (name == "Enviro") return 8;
        if (name == "Bubble") return 9;
        return -1;
    };
    EXPECT_EQ(GraphicsHelper::GetLayerMask("Enviro", layers), 1 << 8);
    EXPECT_EQ(GraphicsHelper::GetLayerMask("Bubble", layers), 1 << 9);
    EXPECT_EQ(GraphicsHelper::GetLayerMask("NoSuchLayer", layers), INT_MIN);
    // With no lookup at all the name counts as unknown, so -1 again selects bit 31 instead of an
    // empty mask.
    EXPECT_EQ(GraphicsHelper::GetLayerMask("Enviro", nullptr), INT_MIN);
}

TEST(WorldToCanvasPoint, KeepsTheScreenPositionAndDropsTheDepth) {
    // A camera 100 px per world unit with the origin at the screen centre of 1080 x 1920.
    auto camera = [](engine::Vec3 world) {
        return engine::Vec3{540.0f + world.x * 100.0f, 960.0f + world.y * 100.0f, 10.0f - world.z};
    };
    // The camera returns (640, 760, 7) here: 540 + 100, 960 - 200 and 10 - 3. The 7 must come back
    // as 0.
    EXPECT_EQ(GraphicsHelper::WorldToCanvasPoint({1.0f, -2.0f, 3.0f}, camera),
              (engine::Vec3{640.0f, 760.0f, 0.0f}));
    EXPECT_EQ(GraphicsHelper::WorldToCanvasPoint({1.0f, -2.0f, 3.0f}, nullptr), engine::Vec3());

    engine::Host host;
    engine::Transform& parent = host.GetScene().CreateObject("parent").GetTransform();
    engine::Transform& child = host.GetScene().CreateObject("child", &parent).GetTransform();
    parent.SetLocalPosition({1.0f, 0.0f, 0.0f});
    child.SetLocalPosition({0.0f, -2.0f, 3.0f});
    // The parent's (1, 0, 0) plus the child's (0, -2, 3) gives the same world point as above;
    // using the local position would yield x = 540.
    EXPECT_EQ(GraphicsHelper::WorldToCanvasPoint(child, camera),
              (engine::Vec3{640.0f, 760.0f, 0.0f}));
}

}  // namespace
