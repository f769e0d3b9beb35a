/*
 * Builds rounded rectangles as points and triangles: RoundedOutline makes the rim, and
 * AddRoundedFill joins it to a centre vertex, appending to whatever the mesh already holds.
 */
#include "engine/ui/RoundedShape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/ui/UIDrawList.h"

namespace engine::ui {

RectF Grown(const RectF& r, float by) {
    // Twice the amount goes on the size because the origin moves back by one, which keeps the
    // centre in place.
    return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
}

void RoundedOutline(const RectF& r, float radius, std::vector<Vec2>& out) {
    constexpr int kArcSteps = 8;
    // Capped at half the shorter side so that neighbouring arcs cannot overlap; a 40 by 20
    // rectangle gets at most 10.
    radius = std::min({radius, r.width * 0.5f, r.height * 0.5f});
    const Vec2 centers[4] = {{r.x + r.width - radius, r.y + radius},
                             {r.x + r.width - radius, r.y + r.height - radius},
                             {r.x + radius, r.y + r.height - radius},
                             {r.x + radius, r.y + radius}};
    for (int corner = 0; corner < 4; ++corner) {
        for (int i = 0; i <= kArcSteps; ++i) {
            // Corner 0 sweeps from -90 to 0 degrees, and each next corner starts a quarter turn
            // further on.
            const float a = (static_cast<float>(corner) - 1.0f + static_cast<float>(i) / kArcSteps) *
                            (kPi * 0.5f);
            out.push_back(centers[corner] + Vec2{std::cos(a), std::sin(a)} * radius);
        }
    }
}

void AddRoundedFill(UIMesh& mesh, const RectF& r, float radius, Color color) {
    std::vector<Vec2> rim;
    RoundedOutline(r, radius, rim);
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back(Vertex{{r.x + r.width * 0.5f, r.y + r.height * 0.5f}, color, {0, 0}});
    for (Vec2 p : rim) mesh.vertices.push_back(Vertex{p, color, {0, 0}});
    const auto n = static_cast<std::uint32_t>(rim.size());
    // The modulo closes the fan: with 36 rim points, the last triangle returns to the first one.
    for (std::uint32_t i = 0; i < n; ++i)
        mesh.indices.insert(mesh.indices.end(), {first, first + 1 + i, first + 1 + (i + 1) % n});
}

}  // namespace engine::ui
