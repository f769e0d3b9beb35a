#pragma once
// Triangles of a wide polyline: mitred joins, butt ends, width and colour interpolated from the
// start to the end by length along the line, and a soft fringe on both sides so that edges are
// anti-aliased at any width. Line and trail renderers draw through it.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"

namespace engine {

struct StrokeStyle {
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    engine::Color startColor = engine::Color::White();
    engine::Color endColor = engine::Color::White();
    /// Joins the last point back to the first.
    bool loop = false;
};

/// Appends the stroke of `points` to `vertices` / `indices` (indices refer into `vertices`).
/// `fringe` is the width of the soft edge, in the units of the points (one pixel, usually).
/// Fewer than two distinct points add nothing.
void BuildStroke(std::span<const Vec2> points, const StrokeStyle& style, float fringe,
                 std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices);

}  // namespace engine
