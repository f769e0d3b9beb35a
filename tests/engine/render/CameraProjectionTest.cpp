/*
 * Checks how a camera maps world points to the screen and back. Most tests fill a CameraProjection
 * by hand and compare its conversions with known values or with each other, so they need no scene
 * or window. The last test builds real objects in a Host and follows which camera Camera::Main
 * picks as tags, activity and lifetime change.
 */
#include "engine/render/CameraProjection.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

CameraProjection Make(Vec3 position, float size, float w, float h) {
    CameraProjection p;
    p.position = position;
    p.orthographicSize = size;
    p.screenWidth = w;
    p.screenHeight = h;
    return p;
}

TEST(CameraProjection, KnownPointsOfTheScreen) {
    CameraProjection p = Make({2.0f, -1.0f, -10.0f}, 7.8f, 1080.0f, 1920.0f);
    // The camera's own x and y land on the middle of the screen, and z comes out as the distance
    // from the camera: 0 − (−10) = 10.
    Vec3 centre = p.WorldToScreen({2.0f, -1.0f, 0.0f});
    EXPECT_FLOAT_EQ(centre.x, 540.0f);
    EXPECT_FLOAT_EQ(centre.y, 960.0f);
    EXPECT_FLOAT_EQ(centre.z, 10.0f);
    // The top edge is orthographicSize above the centre; the screen is aspect × as wide.
    Vec3 topRight = p.ScreenToWorld({1080.0f, 1920.0f, 0.0f});
    EXPECT_NEAR(topRight.y, -1.0f + 7.8f, 1e-4f);
    // Half the width is 7.8 × 1080 / 1920 = 4.3875 units, so the right edge lies at 6.3875.
    EXPECT_NEAR(topRight.x, 2.0f + 7.8f * 1080.0f / 1920.0f, 1e-4f);
    EXPECT_FLOAT_EQ(p.PixelsPerUnit(), 1920.0f / 15.6f);
    RectF r = p.WorldRect();
    EXPECT_NEAR(r.Top(), topRight.y, 1e-4f);
    EXPECT_NEAR(r.Right(), topRight.x, 1e-4f);
}

struct RoundTrip {
    Vec3 camera;
    float size;
    float width;
    float height;
    Vec3 world;
};

class CameraRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(CameraRoundTrip, ScreenAndWorldInvertEachOther) {
    const RoundTrip& c = GetParam();
    CameraProjection p = Make(c.camera, c.size, c.width, c.height);
    Vec3 screen = p.WorldToScreen(c.world);
    Vec3 back = p.ScreenToWorld(screen);
    EXPECT_NEAR(back.x, c.world.x, 1e-3f);
    EXPECT_NEAR(back.y, c.world.y, 1e-3f);
    EXPECT_NEAR(back.z, c.world.z, 1e-3f);
    // The drawing map agrees with the point projection.
    Vec2 mapped = p.WorldToScreenMap().Apply(c.world.XY());
    // Looser than the world checks because pixel values grow large: the row with y = −250 lands
    // near −33120, where neighbouring floats are already about 0.004 apart.
    EXPECT_NEAR(mapped.x, screen.x, 1e-2f);
    EXPECT_NEAR(mapped.y, screen.y, 1e-2f);
    Vec2 viewport = p.WorldToViewport(c.world);
    Vec3 fromViewport = p.ViewportToWorld(viewport);
    EXPECT_NEAR(fromViewport.x, c.world.x, 1e-3f);
    EXPECT_NEAR(fromViewport.y, c.world.y, 1e-3f);
}

// The second row is the exact top-right corner: 5 × 540 / 960 = 2.8125. The fourth lies far off
// the screen, where the conversions must still invert.
INSTANTIATE_TEST_SUITE_P(
    Table, CameraRoundTrip,
    ::testing::Values(RoundTrip{{0, 0, -10}, 5.0f, 540, 960, {0, 0, 0}},
                      RoundTrip{{0, 0, -10}, 5.0f, 540, 960, {2.8125f, 5.0f, 0}},
                      RoundTrip{{0.015f, -0.012f, -10}, 7.8f, 1080, 1920, {-3.5f, 6.2f, 1.0f}},
                      RoundTrip{{3, 4, 0}, 8.6667f, 1080, 2340, {100.0f, -250.0f, 0}},
                      RoundTrip{{0, 0, 0}, 0.5f, 1920, 1080, {0.25f, -0.4f, 0}},
                      RoundTrip{{-2, 1, -5}, 12.0f, 1, 1, {7.0f, -9.0f, 2.0f}}));

TEST(CameraProjection, ShakingTheCameraShiftsTheWorldTheOtherWay) {
    CameraProjection still = Make({0, 0, -10}, 5.0f, 540, 960);
    CameraProjection shaken = Make({0.12f, 0, -10}, 5.0f, 540, 960);
    Vec3 a = still.WorldToScreen({1, 1, 0});
    Vec3 b = shaken.WorldToScreen({1, 1, 0});
    // 960 pixels over 2 × 5 units give 96 pixels per unit, so a shift of 0.12 moves the point
    // 11.52 pixels.
    EXPECT_NEAR(a.x - b.x, 0.12f * still.PixelsPerUnit(), 1e-3f);
    EXPECT_FLOAT_EQ(a.y, b.y);
}

TEST(CameraMain, WithoutARendererTheTaggedEnabledCameraOfThatScene) {
    Host host, other;
    GameObject& first = host.GetScene().CreateObject("first");
    auto& untagged = first.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(host.GetScene()), &untagged) << "no tag: the first enabled one";
    GameObject& tagged = host.GetScene().CreateObject("main");
    tagged.SetTag("MainCamera");
    auto& main = tagged.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(host.GetScene()), &main);
    EXPECT_EQ(Camera::Main(other.GetScene()), nullptr) << "cameras belong to their scene";
    tagged.SetActive(false);
    EXPECT_EQ(Camera::Main(host.GetScene()), &untagged);
    untagged.SetEnabled(false);
    EXPECT_EQ(Camera::Main(host.GetScene()), nullptr);
    tagged.SetActive(true);
    EXPECT_EQ(Camera::Main(host.GetScene()), &main);
    host.GetScene().Destroy(tagged);
    // A frame runs before the lookup, so the test does not rely on Destroy acting at once. The
    // untagged camera is still disabled, which leaves none.
    host.RunFrame();
    EXPECT_EQ(Camera::Main(host.GetScene()), nullptr);
}

}  // namespace
}  // namespace engine
