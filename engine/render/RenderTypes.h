#pragma once
// Small value types of the drawing interface: rectangles, 2D affine maps, vertices and blend
// modes. Every drawing space of the renderer has its origin at the bottom left and y up.

#include <cmath>

#include "engine/core/Math.h"

namespace engine {

struct RectF {
    float x = 0.0f;  ///< left edge
    float y = 0.0f;  ///< bottom edge
    float width = 0.0f;
    float height = 0.0f;

    constexpr float Right() const { return x + width; }
    constexpr float Top() const { return y + height; }
    constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool Contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    constexpr bool Overlaps(const RectF& o) const {
        return x <= o.x + o.width && o.x <= x + width && y <= o.y + o.height && o.y <= y + height;
    }
    constexpr bool operator==(const RectF&) const = default;
};

/// p' = (a·x + c·y + tx, b·x + d·y + ty): columns (a, b) and (c, d) are the images of the axes.
struct Affine2 {
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float tx = 0.0f;
    float ty = 0.0f;

    constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    constexpr Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    /// This map after `o`: (this * o)(p) == this(o(p)).
    constexpr Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    constexpr float Determinant() const { return a * d - b * c; }
    constexpr bool operator==(const Affine2&) const = default;
    /// Inverse map; a singular map gives the identity.
    Affine2 Inverse() const {
        float det = Determinant();
        if (std::fabs(det) < 1e-12f) return {};
        float inv = 1.0f / det;
        Affine2 r{d * inv, -b * inv, -c * inv, a * inv, 0.0f, 0.0f};
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }
    /// Average length scale: how many target units one source unit covers.
    float Scale() const { return std::sqrt(std::fabs(Determinant())); }

    static constexpr Affine2 Translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static constexpr Affine2 Scaling(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    /// Counter-clockwise by `degrees`.
    static Affine2 Rotation(float degrees) {
        float r = degrees * kDegToRad;
        float cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    /// Translation · rotation · scale: the usual pose of a 2D object.
    static Affine2 Pose(Vec2 position, float degrees, Vec2 scale) {
        float r = degrees * kDegToRad;
        float cs = std::cos(r), sn = std::sin(r);
        return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, position.x, position.y};
    }
};

enum class BlendMode {
    Alpha,     ///< ordinary "over" blending of straight-alpha colours
    Additive,  ///< light: source × alpha added to the target (glows, sparks)
    Multiply,  ///< target × source colour (shadows, tints)
    None,      ///< source replaces the target
};

/// A vertex of drawn triangles; `uv` is in [0, 1] over the picture with v = 0 at its top row.
struct Vertex {
    Vec2 position;
    Color color;
    Vec2 uv;
};

}  // namespace engine
