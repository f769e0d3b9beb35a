#pragma once
// Module-private: signed distance functions of the procedural pictures. Negative inside, positive
// outside, in the units of the point; combined with min (union) and max (intersection).

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/core/Math.h"

namespace engine::render_detail::sdf {

inline float Length(Vec2 p) {
    return std::sqrt(p.x * p.x + p.y * p.y);
}
inline Vec2 Abs(Vec2 p) {
    return {std::fabs(p.x), std::fabs(p.y)};
}
inline float Union(float a, float b) {
    return std::min(a, b);
}
inline float Subtract(float a, float b) {
    return std::max(a, -b);
}
inline float Intersect(float a, float b) {
    return std::max(a, b);
}

inline float Circle(Vec2 p, float r) {
    return Length(p) - r;
}

/// Box of half size `half` with corners rounded by `radius`.
inline float Box(Vec2 p, Vec2 half, float radius = 0.0f) {
    radius = std::min({radius, half.x, half.y});
    Vec2 q = Abs(p) - half + Vec2{radius, radius};
    Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

/// Distance to the segment a–b; subtract a radius for a capsule.
inline float Segment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 pa = p - a, ba = b - a;
    float len2 = Vec2::Dot(ba, ba);
    float h = len2 > 0.0f ? std::clamp(Vec2::Dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
    return Length(pa - ba * h);
}

/// Regular hexagon with inradius `r` and flat top and bottom edges.
inline float Hexagon(Vec2 p, float r) {
    const float kx = -0.866025404f, ky = 0.5f, kz = 0.577350269f;
    p = Abs(p);
    float dt = std::min(kx * p.x + ky * p.y, 0.0f);
    p.x -= 2.0f * dt * kx;
    p.y -= 2.0f * dt * ky;
    p.x -= std::clamp(p.x, -kz * r, kz * r);
    p.y -= r;
    return Length(p) * (p.y < 0.0f ? -1.0f : 1.0f);
}

/// Five-pointed star, tip radius `r`, inner radius as a share `rf` of it; one tip up.
inline float Star5(Vec2 p, float r, float rf) {
    const Vec2 k1{0.809016994375f, -0.587785252292f};
    const Vec2 k2{-k1.x, k1.y};
    p.x = std::fabs(p.x);
    p = p - k1 * (2.0f * std::max(Vec2::Dot(k1, p), 0.0f));
    p = p - k2 * (2.0f * std::max(Vec2::Dot(k2, p), 0.0f));
    p.x = std::fabs(p.x);
    p.y -= r;
    Vec2 ba = Vec2{-k1.y, k1.x} * rf - Vec2{0.0f, 1.0f};
    float h = std::clamp(Vec2::Dot(p, ba) / Vec2::Dot(ba, ba), 0.0f, r);
    float s = p.y * ba.x - p.x * ba.y;
    return Length(p - ba * h) * (s < 0.0f ? -1.0f : 1.0f);
}

/// Any simple polygon, vertices in order.
inline float Polygon(Vec2 p, std::initializer_list<Vec2> points) {
    const Vec2* v = points.begin();
    int n = static_cast<int>(points.size());
    float d = Vec2::Dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (int i = 0, j = n - 1; i < n; j = i, ++i) {
        Vec2 e = v[j] - v[i];
        Vec2 w = p - v[i];
        float t = std::clamp(Vec2::Dot(w, e) / Vec2::Dot(e, e), 0.0f, 1.0f);
        Vec2 b = w - e * t;
        d = std::min(d, Vec2::Dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

/// Band of the circle of radius `r`, `thickness` wide, from angle `from` to `to` (radians,
/// counter-clockwise from +x, from < to), with round ends.
inline float Arc(Vec2 p, float r, float thickness, float from, float to) {
    float a = std::atan2(p.y, p.x);
    while (a < from) a += 2.0f * kPi;
    while (a > from + 2.0f * kPi) a -= 2.0f * kPi;
    float half = thickness * 0.5f;
    if (a <= to) return std::fabs(Length(p) - r) - half;
    Vec2 e0{r * std::cos(from), r * std::sin(from)};
    Vec2 e1{r * std::cos(to), r * std::sin(to)};
    return std::min(Length(p - e0), Length(p - e1)) - half;
}

inline Vec2 Rotate(Vec2 p, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

}  // namespace engine::render_detail::sdf
