/*
 * Builds the mesh of an image and measures it, to check partial fills, aspect fitting and texture
 * coordinates. MeshArea and MeshCentroid reduce a mesh to how much it covers and where, so the
 * fill tests do not depend on how the shape is cut into triangles. Where vertices are read by
 * number, their order matters too. The images are 100 by 100 except in the aspect test, and
 * positions are relative to the pivot.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "UiFixture.h"

namespace engine::ui::test {
namespace {

// Sums half the cross product of two sides per triangle. The absolute value makes winding
// irrelevant, but overlapping triangles would count twice.
float MeshArea(const UIMesh& mesh) {
    float area = 0.0f;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        Vec2 a = mesh.vertices[mesh.indices[i]].position;
        Vec2 b = mesh.vertices[mesh.indices[i + 1]].position;
        Vec2 c = mesh.vertices[mesh.indices[i + 2]].position;
        area += std::fabs(Vec2::Cross(b - a, c - a)) * 0.5f;
    }
    return area;
}

// Averages the triangles' centres weighted by area: (a + b + c) / 3 is a centre, and the division
// by 3 is folded into the weight.
Vec2 MeshCentroid(const UIMesh& mesh) {
    Vec2 sum;
    float total = 0.0f;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        Vec2 a = mesh.vertices[mesh.indices[i]].position;
        Vec2 b = mesh.vertices[mesh.indices[i + 1]].position;
        Vec2 c = mesh.vertices[mesh.indices[i + 2]].position;
        float area = std::fabs(Vec2::Cross(b - a, c - a)) * 0.5f;
        sum += (a + b + c) * (area / 3.0f);
        total += area;
    }
    // An empty mesh has no area to divide by and gives the default vector.
    return total > 0 ? sum / total : Vec2{};
}

TEST_F(UiFixture, FillAmountIsClamped) {
    Image& image = MakeImage("i", MakeCanvas(), {0, 0}, {100, 100});
    const std::vector<std::pair<float, float>> cases = {
        {-0.5f, 0.0f},
        {0.0f, 0.0f},
        {0.3f, 0.3f},
        {1.0f, 1.0f},
        {7.0f, 1.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {std::numeric_limits<float>::infinity(), 1.0f}};
    // NaN has to become 0 explicitly, since it compares false with both limits and can slip
    // through an ordinary clamp.
    for (auto [given, kept] : cases) {
        image.SetFillAmount(given);
        EXPECT_EQ(image.FillAmount(), kept) << given;
    }
}

struct FillCase {
    Image::FillMethod method;
    Image::FillOrigin origin;
    bool clockwise;
    float amount;
    Vec2 centroid;  // of the drawn area, relative to the rectangle's centre (100×100)
};

TEST_F(UiFixture, FilledImagesCoverTheFilledShareFromTheirOrigin) {
    Image& image = MakeImage("i", MakeCanvas(), {0, 0}, {100, 100});
    image.SetType(Image::Type::Filled);
    using M = Image::FillMethod;
    using O = Image::FillOrigin;
    const float q = 25.0f;  // a quarter of the fan is a whole quadrant of the square
    // Some centres worked out: a quarter from the left covers x from -50 to -25, centre -37.5; a
    // tenth from the top covers y from 40 to 50, centre 45. An eighth clockwise from the bottom is
    // the triangle (0, 0), (0, -50), (-50, -50), whose centre is (-50/3, -100/3).
    const std::vector<FillCase> cases = {
        {M::Horizontal, O::Left, true, 0.25f, {-37.5f, 0}},
        {M::Horizontal, O::Right, true, 0.5f, {25, 0}},
        {M::Vertical, O::Bottom, true, 0.5f, {0, -25}},
        {M::Vertical, O::Top, true, 0.1f, {0, 45}},
        // Clockwise from six o'clock, a quarter is the lower-left quadrant.
        {M::Radial360, O::Bottom, true, 0.25f, {-q, -q}},
        {M::Radial360, O::Bottom, false, 0.25f, {q, -q}},
        {M::Radial360, O::Top, true, 0.25f, {q, q}},
        {M::Radial360, O::Right, true, 0.5f, {0, -25}},
        {M::Radial360, O::Bottom, true, 0.125f, {-50.0f / 3.0f, -100.0f / 3.0f}},
        {M::Radial360, O::Left, false, 1.0f, {0, 0}},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "method " << static_cast<int>(c.method) << " origin "
                                          << static_cast<int>(c.origin) << " cw " << c.clockwise
                                          << " amount " << c.amount);
        image.SetFillMethod(c.method);
        image.SetFillOrigin(c.origin);
        image.SetFillClockwise(c.clockwise);
        image.SetFillAmount(c.amount);
        // A new mesh for each case keeps earlier triangles out of the sums.
        UIMesh mesh;
        image.BuildMesh(mesh);
        // For radial fills on a square, share of angle equals share of area just at multiples of
        // an eighth. A sweep of 30 degrees covers about 722 rather than 833, so other amounts do
        // not belong in this table.
        EXPECT_NEAR(MeshArea(mesh), 10000.0f * c.amount, 1e-1f);
        Vec2 centroid = MeshCentroid(mesh);
        EXPECT_NEAR(centroid.x, c.centroid.x, 0.05f);
        EXPECT_NEAR(centroid.y, c.centroid.y, 0.05f);
    }
}

TEST_F(UiFixture, RadialFillSweepsTheRightAngle) {
    Image& image = MakeImage("i", MakeCanvas(), {0, 0}, {100, 100});
    image.SetType(Image::Type::Filled);
    image.SetFillOrigin(Image::FillOrigin::Top);
    image.SetFillClockwise(true);
    // The angles stop on different sides of the square, before and after its corners at 45, 135,
    // 225 and 315 degrees.
    for (float degrees : {10.0f, 30.0f, 100.0f, 200.0f, 300.0f}) {
        image.SetFillAmount(degrees / 360.0f);
        UIMesh mesh;
        image.BuildMesh(mesh);
        ASSERT_GE(mesh.vertices.size(), 3u);
        // Relies on the sweep's end point being the last vertex added.
        Vec2 end = mesh.vertices.back().position;            // where the sweep stopped, on the edge
        // With x passed first, atan2 measures from the upward axis towards the right: (50, 0)
        // gives 90.
        float angle = std::atan2(end.x, end.y) * kRadToDeg;  // clockwise from straight up
        // Beyond half a turn atan2 is negative; 200 degrees arrives as -160.
        if (angle < 0) angle += 360.0f;
        EXPECT_NEAR(angle, degrees, 1e-3f);
        // On the edge of this square the larger coordinate is 50, as in (28.9, 50) for 30 degrees.
        EXPECT_NEAR(std::max(std::fabs(end.x), std::fabs(end.y)), 50.0f, 1e-3f) << "on the edge";
    }
}

TEST_F(UiFixture, EmptyFillDrawsNothingAndSimpleImagesIgnoreFill) {
    Image& image = MakeImage("i", MakeCanvas(), {0, 0}, {100, 100});
    image.SetFillAmount(0.0f);
    UIMesh mesh;
    image.BuildMesh(mesh);
    EXPECT_NEAR(MeshArea(mesh), 10000.0f, 1e-3f) << "a simple image always draws whole";
    image.SetType(Image::Type::Filled);
    // The whole quad from the first build must go, or its indices would hide an empty result.
    mesh.Clear();
    image.BuildMesh(mesh);
    EXPECT_TRUE(mesh.indices.empty());
    ui->BuildDrawList();
    EXPECT_TRUE(ui->DrawList().Commands().empty());
}

TEST_F(UiFixture, PreserveAspectFitsThePictureByThePivot) {
    Image& image = MakeImage("i", MakeCanvas(), {0, 0}, {200, 100});
    image.SetSprite(Picture(engine::Image(50, 50, Rgba8{255, 255, 255, 255})));
    image.SetPreserveAspect(true);
    // With the pivot in the middle of the left side, the rectangle runs from x = 0 to 200 and y =
    // -50 to 50. The square picture fits as 100 by 100 and stays at x = 0.
    image.GetGameObject().GetComponent<RectTransform>()->SetPivot({0, 0.5f});
    UIMesh mesh;
    image.BuildMesh(mesh);
    ASSERT_EQ(mesh.vertices.size(), 4u);
    EXPECT_EQ(mesh.vertices[0].position, Vec2(0, -50)) << "a square at the pivot's side";
    EXPECT_EQ(mesh.vertices[2].position, Vec2(100, 50));
    image.SetNativeSize();
    // Native size is one unit per picture pixel.
    EXPECT_EQ(image.GetGameObject().GetComponent<RectTransform>()->Size(), Vec2(50, 50));
}

TEST_F(UiFixture, PictureUvsFollowTheFill) {
    Image& image = MakeImage("i", MakeCanvas(), {0, 0}, {100, 100});
    image.SetType(Image::Type::Filled);
    image.SetFillMethod(Image::FillMethod::Vertical);
    image.SetFillOrigin(Image::FillOrigin::Bottom);
    image.SetFillAmount(0.25f);
    UIMesh mesh;
    image.BuildMesh(mesh);
    ASSERT_EQ(mesh.vertices.size(), 4u);
    // Bottom quarter of the rectangle shows the bottom quarter of the picture (v from 0.75 to 1).
    EXPECT_FLOAT_EQ(mesh.vertices[0].uv.y, 1.0f);
    // Vertex 1 is on the upper edge of the strip. As v grows downwards, a quarter up from the
    // bottom is 1 - 0.25.
    EXPECT_FLOAT_EQ(mesh.vertices[1].uv.y, 0.75f);
}

}  // namespace
}  // namespace engine::ui::test
