#pragma once
// Module-private: a transform's world pose flattened to 2D — position, the images of the local
// x and y axes (rotation and scale together), for drawing.

#include "engine/core/Transform.h"
#include "engine/render/RenderTypes.h"

namespace engine::render_detail {

/// Local (x, y) → world (x, y) of `t`.
inline Affine2 WorldPose(const Transform& t) {
    Vec3 position = t.Position();
    Vec3 scale = t.LossyScale();
    Quat rotation = t.Rotation();
    Vec3 right = rotation.Rotate({scale.x, 0.0f, 0.0f});
    Vec3 up = rotation.Rotate({0.0f, scale.y, 0.0f});
    return {right.x, right.y, up.x, up.y, position.x, position.y};
}

/// Rotation (degrees), size factors and mirroring of a pose without shear.
struct PoseParts {
    float rotation;
    Vec2 scale;  ///< y is negative when the pose mirrors
};

inline PoseParts SplitPose(const Affine2& m) {
    Vec2 x{m.a, m.b};
    Vec2 y{m.c, m.d};
    float sx = x.Length();
    float sy = y.Length();
    float rotation = sx > 0.0f ? std::atan2(x.y, x.x) * kRadToDeg : 0.0f;
    if (m.Determinant() < 0.0f) sy = -sy;
    return {rotation, {sx, sy}};
}

}  // namespace engine::render_detail
