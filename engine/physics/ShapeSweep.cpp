/*
 * Finds when a moving circle first touches a circle or a rotated box, and whether resting ones
 * overlap. Both sweeps first handle a start that already touches, giving t = 0, and then shrink
 * the moving circle to a point by growing the target by its radius. Box work happens in the box's
 * own axes, and points and normals are turned back to world space at the end. Angles must come as
 * a matching cosine and sine, since nothing here normalises them.
 */
#include "engine/physics/ShapeSweep.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::sweep {

namespace {

// Compared with squared lengths as well as plain components; as a squared length it stands for a
// distance of 1e-5.
constexpr float kTiny = 1e-10f;

// Rotates by the inverse angle after removing the centre. RotateToWorld undoes only the rotation,
// so callers add the centre back for points and leave it out for normals.
Vec2 ToLocal(const OrientedBox& box, Vec2 world) {
    Vec2 d = world - box.center;
    return {box.cosAngle * d.x + box.sinAngle * d.y, -box.sinAngle * d.x + box.cosAngle * d.y};
}

Vec2 RotateToWorld(const OrientedBox& box, Vec2 v) {
    return {box.cosAngle * v.x - box.sinAngle * v.y, box.sinAngle * v.x + box.cosAngle * v.y};
}

/// Normal for a circle that already overlaps: away from the shape, or against the motion when
/// the centre sits exactly on (or inside) the closest point.
Vec2 OverlapNormal(Vec2 away, Vec2 motion) {
    if (away.SqrLength() > kTiny) return away.Normalized();
    if (motion.SqrLength() > kTiny) return (-motion).Normalized();
    return {0.0f, 1.0f};
}

/// Smallest t in [0, 1] where `start + motion * t` is at distance `r` from `center`, when the
/// start is farther than `r`.
std::optional<float> EnterCircle(Vec2 start, Vec2 motion, Vec2 center, float r) {
    Vec2 s = start - center;
    float a = Vec2::Dot(motion, motion);
    // With almost no motion the division by `a` below would blow up, and a circle that starts
    // outside never arrives.
    if (a < kTiny) return std::nullopt;
    float b = Vec2::Dot(s, motion);
    float c = Vec2::Dot(s, s) - r * r;
    float disc = b * b - a * c;
    if (disc < 0.0f) return std::nullopt;
    // The smaller root is the entry, the larger the exit. From (-5, 0) moving (10, 0) towards
    // radius 1 at the origin: a = 100, b = -50, c = 24, disc = 100, so t = (50 - 10) / 100 = 0.4,
    // at x = -1.
    float t = (-b - std::sqrt(disc)) / a;
    if (t < 0.0f || t > 1.0f) return std::nullopt;
    return t;
}

}  // namespace

std::optional<SweepHit> SweepCircleCircle(Vec2 start, Vec2 motion, float r, Vec2 center,
                                          float radius) {
    Vec2 s = start - center;
    float reach = r + radius;
    if (s.SqrLength() <= reach * reach) {
        Vec2 normal = OverlapNormal(s, motion);
        // If the moving centre is already inside the target, the centre itself is the contact;
        // otherwise it is the point on the target's rim.
        Vec2 point = s.SqrLength() <= radius * radius ? start : center + normal * radius;
        return SweepHit{0.0f, point, normal};
    }
    auto t = EnterCircle(start, motion, center, reach);
    if (!t) return std::nullopt;
    Vec2 normal = (start + motion * *t - center).Normalized();
    return SweepHit{*t, center + normal * radius, normal};
}

std::optional<SweepHit> SweepCircleBox(Vec2 start, Vec2 motion, float r, const OrientedBox& box) {
    const Vec2 h = box.halfExtents;
    const Vec2 p = ToLocal(box, start);
    // Adding the centre cancels ToLocal's subtraction, so the motion is only rotated.
    const Vec2 d = ToLocal(box, box.center + motion);

    Vec2 closest{std::clamp(p.x, -h.x, h.x), std::clamp(p.y, -h.y, h.y)};
    if ((p - closest).SqrLength() <= r * r) {
        Vec2 away = p - closest;
        // A centre inside the box is its own closest point, which leaves no direction to push
        // along; OverlapNormal then uses the motion, already in world space.
        Vec2 normal = away.SqrLength() > kTiny ? RotateToWorld(box, away.Normalized())
                                               : OverlapNormal({}, motion);
        return SweepHit{0.0f, box.center + RotateToWorld(box, closest), normal};
    }

    // Ray of the centre against the box grown by r (a rounded box): slabs first, then, when the
    // entry lies beyond a corner, the corner's circle.
    const float pos[2] = {p.x, p.y};
    const float dir[2] = {d.x, d.y};
    const float ext[2] = {h.x + r, h.y + r};
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    for (int i = 0; i < 2; ++i) {
        // Motion parallel to this pair of sides can't change the coordinate: outside them it never
        // hits, inside them they set no limit.
        if (std::fabs(dir[i]) < kTiny) {
            if (std::fabs(pos[i]) > ext[i]) return std::nullopt;
            continue;
        }
        float t1 = (-ext[i] - pos[i]) / dir[i];
        float t2 = (ext[i] - pos[i]) / dir[i];
        if (t1 > t2) std::swap(t1, t2);
        // The last side to be crossed is the real entry, and its axis decides the face normal.
        if (t1 > enter) {
            enter = t1;
            enterAxis = i;
        }
        exit = std::min(exit, t2);
    }
    if (enter > exit || exit < 0.0f || enter > 1.0f) return std::nullopt;

    const float te = std::max(enter, 0.0f);
    const Vec2 e = p + d * te;
    // A face hit must land within the box's original side, not the grown one. With half extents
    // (1, 1) and r = 0.5, entering at y = 1.2 is beside the corner and is left to the corner
    // circle.
    if (enter >= 0.0f && enterAxis == 0 && std::fabs(e.y) <= h.y) {
        Vec2 n{dir[0] > 0.0f ? -1.0f : 1.0f, 0.0f};
        Vec2 local{n.x * h.x, e.y};
        return SweepHit{te, box.center + RotateToWorld(box, local), RotateToWorld(box, n)};
    }
    if (enter >= 0.0f && enterAxis == 1 && std::fabs(e.x) <= h.x) {
        Vec2 n{0.0f, dir[1] > 0.0f ? -1.0f : 1.0f};
        Vec2 local{e.x, n.y * h.y};
        return SweepHit{te, box.center + RotateToWorld(box, local), RotateToWorld(box, n)};
    }
    // A negative `enter` also ends here: the start is inside the grown rectangle yet farther than
    // r from the box, which is possible only near a corner. `te` is then 0, so `e` is the start
    // and selects that corner.
    Vec2 corner{e.x >= 0.0f ? h.x : -h.x, e.y >= 0.0f ? h.y : -h.y};
    auto t = EnterCircle(p, d, corner, r);
    if (!t) return std::nullopt;
    Vec2 n = (p + d * *t - corner).Normalized();
    return SweepHit{*t, box.center + RotateToWorld(box, corner), RotateToWorld(box, n)};
}

bool CircleOverlapsCircle(Vec2 a, float ra, Vec2 b, float rb) {
    float reach = ra + rb;
    return (a - b).SqrLength() <= reach * reach;
}

bool CircleOverlapsBox(Vec2 center, float r, const OrientedBox& box) {
    Vec2 p = ToLocal(box, center);
    Vec2 closest{std::clamp(p.x, -box.halfExtents.x, box.halfExtents.x),
                 std::clamp(p.y, -box.halfExtents.y, box.halfExtents.y)};
    return (p - closest).SqrLength() <= r * r;
}

}  // namespace engine::sweep
