#pragma once
// Exact geometry of a moving circle against the two collider shapes, used by the circle cast and
// the overlap query. Free of any physics library type so it can be tested on its own.

#include <optional>

#include "engine/core/Math.h"

namespace engine::sweep {

/// A box in world space: centre, half extents and rotation (as cosine and sine).
struct OrientedBox {
    Vec2 center;
    Vec2 halfExtents;
    float cosAngle = 1.0f;
    float sinAngle = 0.0f;
};

/// First contact of a swept circle: `t` in [0, 1] along the sweep (0 when it starts touching).
struct SweepHit {
    float t = 0.0f;
    Vec2 point;
    /// Away from the hit shape, towards the moving circle.
    Vec2 normal;
};

/// Circle of radius `r` moving from `start` by `motion` against a circle at `center`.
std::optional<SweepHit> SweepCircleCircle(Vec2 start, Vec2 motion, float r, Vec2 center,
                                          float radius);
/// Circle of radius `r` moving from `start` by `motion` against a box.
std::optional<SweepHit> SweepCircleBox(Vec2 start, Vec2 motion, float r, const OrientedBox& box);

bool CircleOverlapsCircle(Vec2 a, float ra, Vec2 b, float rb);
bool CircleOverlapsBox(Vec2 center, float r, const OrientedBox& box);

}  // namespace engine::sweep
