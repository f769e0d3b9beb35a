/*
 * Checks the triangles BuildStroke makes from a polyline: widths, colours, corners, the faded
 * fringe, loops and degenerate points. Build hands it empty buffers, and the tests then pick
 * vertices by number. Four lie across the line at a point, so point p owns 4p to 4p + 3, the outer
 * pair at the ends and the core pair between.
 */
#include "engine/render/Stroke.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace engine {
namespace {

struct Built {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
};

Built Build(std::vector<Vec2> points, const StrokeStyle& style, float fringe = 0.0f) {
    Built b;
    BuildStroke(points, style, fringe, b.vertices, b.indices);
    return b;
}

TEST(Stroke, WidthAndColourRunFromStartToEnd) {
    StrokeStyle style;
    style.startWidth = 2.0f;
    style.endWidth = 0.5f;
    style.startColor = Color(1, 0, 0, 1);
    style.endColor = Color(0, 0, 1, 1);
    Built b = Build({{0, 0}, {10, 0}}, style);
    ASSERT_EQ(b.vertices.size(), 8u);  // four across at each point
    // Without a fringe the core is the full width.
    EXPECT_NEAR(b.vertices[1].position.y - b.vertices[2].position.y, 2.0f, 1e-5f);
    EXPECT_NEAR(b.vertices[5].position.y - b.vertices[6].position.y, 0.5f, 1e-5f);
    EXPECT_EQ(b.vertices[1].color, style.startColor);
    EXPECT_EQ(b.vertices[5].color, style.endColor);
    // One segment without a fringe is a single core strip of two triangles. With a fringe there is
    // a strip on either side too, hence the 18 indices further down.
    EXPECT_EQ(b.indices.size(), 6u);
}

TEST(Stroke, ColourFollowsLengthNotPointCount) {
    StrokeStyle style;
    style.startColor = Color(0, 0, 0, 1);
    style.endColor = Color(1, 1, 1, 1);
    // The middle point sits at a quarter of the length.
    Built b = Build({{0, 0}, {1, 0}, {4, 0}}, style);
    // Vertex 5 is a core vertex of the middle point, which lies 1 along a length of 4. Blending by
    // point count would give 0.5.
    EXPECT_NEAR(b.vertices[5].color.r, 0.25f, 1e-5f);
}

TEST(Stroke, FringeFadesToClearOnBothSides) {
    StrokeStyle style;
    style.startWidth = style.endWidth = 4.0f;
    Built b = Build({{0, 0}, {0, 10}}, style, 1.0f);
    ASSERT_EQ(b.vertices.size(), 8u);
    EXPECT_EQ(b.vertices[0].color.a, 0.0f);
    EXPECT_EQ(b.vertices[3].color.a, 0.0f);
    EXPECT_EQ(b.vertices[1].color.a, 1.0f);
    // Outer edge half a fringe beyond the half width, core half a fringe inside it.
    EXPECT_NEAR(std::fabs(b.vertices[0].position.x - b.vertices[3].position.x), 5.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(b.vertices[1].position.x - b.vertices[2].position.x), 3.0f, 1e-5f);
    EXPECT_EQ(b.indices.size(), 18u);
}

TEST(Stroke, HairlineKeepsItsCoverageAsAlpha) {
    StrokeStyle style;
    style.startWidth = style.endWidth = 0.25f;
    Built b = Build({{0, 0}, {10, 0}}, style, 1.0f);
    EXPECT_NEAR(b.vertices[1].color.a, 0.25f, 1e-5f);
}

TEST(Stroke, MiterKeepsTheWidthAcrossACorner) {
    StrokeStyle style;
    style.startWidth = style.endWidth = 2.0f;
    Built b = Build({{0, 0}, {10, 0}, {10, 10}}, style);
    // The corner vertices lie on the offset lines of both segments: (9, 1) and (11, -1).
    Vec2 inner = b.vertices[5].position, outer = b.vertices[6].position;
    // The first segment's edges are y = 1 and y = -1, the second's x = 9 and x = 11; the corner
    // pair sits where they cross.
    EXPECT_NEAR(inner.x, 9.0f, 1e-4f);
    EXPECT_NEAR(inner.y, 1.0f, 1e-4f);
    EXPECT_NEAR(outer.x, 11.0f, 1e-4f);
    EXPECT_NEAR(outer.y, -1.0f, 1e-4f);
}

TEST(Stroke, LoopClosesTheLine) {
    StrokeStyle style;
    style.loop = true;
    Built open = Build({{0, 0}, {1, 0}, {1, 1}}, StrokeStyle{});
    Built closed = Build({{0, 0}, {1, 0}, {1, 1}}, style);
    EXPECT_EQ(open.indices.size(), 2u * 6u);
    // The loop adds a third segment, from the last point back to the first.
    EXPECT_EQ(closed.indices.size(), 3u * 6u);
}

TEST(Stroke, DegenerateInputDrawsNothing) {
    float nan = std::numeric_limits<float>::quiet_NaN();
    for (const auto& points : std::vector<std::vector<Vec2>>{
             {}, {{1, 1}}, {{1, 1}, {1, 1}, {1, 1}}, {{nan, 0}, {1, 1}}}) {
        Built b = Build(points, StrokeStyle{}, 1.0f);
        EXPECT_TRUE(b.vertices.empty());
        EXPECT_TRUE(b.indices.empty());
    }
    // Repeated points in the middle are skipped, not turned into spikes.
    Built b = Build({{0, 0}, {5, 0}, {5, 0}, {10, 0}}, StrokeStyle{});
    for (const Vertex& v : b.vertices) EXPECT_LE(std::fabs(v.position.y), 0.05f + 1e-5f);
}

TEST(Stroke, IndicesReferToAppendedVertices) {
    // Five vertices are already in the buffer, so the eight for two points become 5 to 12. Indices
    // counted from zero would draw the earlier geometry.
    std::vector<Vertex> vertices(5);
    std::vector<std::uint32_t> indices;
    std::vector<Vec2> points = {{0, 0}, {3, 4}};
    BuildStroke(points, StrokeStyle{}, 0.5f, vertices, indices);
    ASSERT_EQ(vertices.size(), 13u);
    for (std::uint32_t i : indices) {
        EXPECT_GE(i, 5u);
        EXPECT_LT(i, 13u);
    }
}

}  // namespace
}  // namespace engine
