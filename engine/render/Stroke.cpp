/*
 * Turns a polyline into a strip of triangles with soft edges. BuildStroke first filters the points
 * and closes a loop, then measures length along the line, then emits a row of four vertices across
 * each point and joins neighbouring rows with bands. Output is appended, so several strokes can
 * share the same two buffers.
 */
#include "engine/render/Stroke.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
Vec2 Perp(Vec2 v) {
    return {-v.y, v.x};
}
}  // namespace

void BuildStroke(std::span<const Vec2> input, const StrokeStyle& style, float fringe,
                 std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices) {
    // Repeated points have no direction; drop them.
    std::vector<Vec2> points;
    points.reserve(input.size() + 1);
    for (Vec2 p : input) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        if (points.empty() || (p - points.back()).SqrLength() > 1e-12f) points.push_back(p);
    }
    bool loop = style.loop && points.size() > 2;
    // A loop whose end repeats its start loses that end here, and the start is appended again
    // below. The closing segment thus has its own last row at t = 1 instead of sharing the row at
    // t = 0.
    if (loop && (points.front() - points.back()).SqrLength() <= 1e-12f) points.pop_back();
    if (points.size() < 2) return;
    if (loop) points.push_back(points.front());
    std::size_t n = points.size();

    std::vector<float> along(n, 0.0f);
    for (std::size_t i = 1; i < n; ++i)
        along[i] = along[i - 1] + Vec2::Distance(points[i - 1], points[i]);
    float total = along.back() > 0.0f ? along.back() : 1.0f;
    fringe = std::max(fringe, 0.0f);

    auto direction = [&](std::size_t i) { return (points[i + 1] - points[i]).Normalized(); };
    auto base = static_cast<std::uint32_t>(vertices.size());
    for (std::size_t i = 0; i < n; ++i) {
        Vec2 normal;
        float miter = 1.0f;
        bool closedJoin = loop && (i == 0 || i == n - 1);
        if ((i == 0 || i == n - 1) && !closedJoin) {
            normal = Perp(direction(i == 0 ? 0 : n - 2));
        } else {
            // Both end rows of a loop use the closing segment and the first one, so their normals
            // agree at the seam.
            Vec2 before = Perp(direction(i == 0 ? n - 2 : i - 1));
            Vec2 after = Perp(direction(i == n - 1 ? 0 : i));
            normal = (before + after).Normalized();
            if (normal.SqrLength() < 0.5f) normal = after;  // a full turn back
            // Dividing by the cosine of half the turn keeps the width even through a join: a
            // right-angle turn gives 0.707, so a factor of 1.41.
            float cosHalf = Vec2::Dot(normal, after);
            // Long miters of sharp turns are cut to keep the line from spiking.
            miter = cosHalf > 0.25f ? 1.0f / cosHalf : 4.0f;
        }
        float t = along[i] / total;
        float width = std::max(style.startWidth + (style.endWidth - style.startWidth) * t, 0.0f);
        Color color = Color::Lerp(style.startColor, style.endColor, t);
        float half = width * 0.5f;
        // A line thinner than its fringe is drawn at the fringe's width with less alpha, which
        // is what its coverage of the pixels would be.
        float core = std::max(half - fringe * 0.5f, 0.0f);
        // Width 4 with fringe 1 gives a core of 1.5 and a rim of 2.5 on each side.
        float outer = half + fringe * 0.5f;
        if (fringe > 0.0f && width < fringe) color.a *= width / fringe;
        Color clear = color.WithAlpha(0.0f);
        Vec2 p = points[i];
        Vec2 inner = normal * (core * miter);
        Vec2 rim = normal * (outer * miter);
        vertices.push_back({p + rim, clear, {0.0f, 0.0f}});
        vertices.push_back({p + inner, color, {0.0f, 0.0f}});
        vertices.push_back({p - inner, color, {0.0f, 0.0f}});
        vertices.push_back({p - rim, clear, {0.0f, 0.0f}});
    }
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // Row i starts at base + 4i; k picks the band between vertices k and k + 1.
        auto a = base + static_cast<std::uint32_t>(i * 4);
        auto b = a + 4;
        for (std::uint32_t k = 0; k < 3; ++k) {
            if (fringe <= 0.0f && k != 1) continue;  // no fringe: only the core band
            indices.insert(indices.end(), {a + k, a + k + 1, b + k + 1, a + k, b + k + 1, b + k});
        }
    }
}

}  // namespace engine
