/*
 * Builds and checks indexed triangle lists. The quad and the polygon are centred on the origin,
 * list their corners counter-clockwise for positive sizes with y up, and come out with one texture
 * coordinate per position and no colours.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool Mesh::Valid() const {
    if (!uvs.empty() && uvs.size() != positions.size()) return false;
    if (!colors.empty() && colors.size() != positions.size()) return false;
    if (indices.size() % 3 != 0) return false;
    return std::all_of(indices.begin(), indices.end(),
                       [&](std::uint32_t i) { return i < positions.size(); });
}

Mesh Mesh::Quad(Vec2 size) {
    Mesh m;
    float hx = size.x * 0.5f, hy = size.y * 0.5f;
    m.positions = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    // The v coordinate runs opposite to y, so the bottom corners get 1.
    m.uvs = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
    m.indices = {0, 1, 2, 0, 2, 3};
    return m;
}

Mesh Mesh::RegularPolygon(int sides, float radius) {
    Mesh m;
    sides = std::clamp(sides, 3, 256);
    m.positions.push_back({0.0f, 0.0f});
    m.uvs.push_back({0.5f, 0.5f});
    for (int i = 0; i < sides; ++i) {
        float a = kPi * 0.5f + 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
        Vec2 unit{std::cos(a), std::sin(a)};
        m.positions.push_back(unit * radius);
        m.uvs.push_back({0.5f + unit.x * 0.5f, 0.5f - unit.y * 0.5f});
    }
    for (int i = 0; i < sides; ++i) {
        auto a = static_cast<std::uint32_t>(1 + i);
        // The modulo closes the fan: with 4 sides the last triangle is {0, 4, 1}, back to the
        // first corner.
        auto b = static_cast<std::uint32_t>(1 + (i + 1) % sides);
        m.indices.insert(m.indices.end(), {0u, a, b});
    }
    return m;
}

}  // namespace engine
