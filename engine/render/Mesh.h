#pragma once
// A 2D triangle mesh in local units: positions, texture coordinates (v = 0 at the picture's top),
// optional per-vertex colours, and triangle indices.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct Mesh {
    std::vector<Vec2> positions;
    std::vector<Vec2> uvs;      ///< one per position, or empty for (0, 0)
    std::vector<Color> colors;  ///< one per position, or empty for white
    std::vector<std::uint32_t> indices;

    /// True when every array agrees with the positions and every index is in range.
    bool Valid() const;

    /// `size` units wide and high, centred on the origin, picture upright.
    static Mesh Quad(Vec2 size = {1.0f, 1.0f});
    /// A regular polygon of `sides` corners around the origin, one corner straight up; its
    /// texture coordinates map the picture's square onto the polygon's bounding circle.
    static Mesh RegularPolygon(int sides, float radius);
};

}  // namespace engine
