#pragma once
// One-line shortcuts for moving, scaling and turning a transform along a single axis. "Position"
// is the world position, "LocalPosition" the position relative to the parent.

#include "engine/core/Math.h"

namespace engine {
class Transform;
}

namespace Vellum {

class TransformUtils {
public:
    TransformUtils() = delete;

    static void AddPosition(engine::Transform& tr, engine::Vec3 position);
    static void AddPosition(engine::Transform& tr, float x, float y, float z);
    static void AddPositionX(engine::Transform& tr, float v);
    static void AddPositionY(engine::Transform& tr, float v);
    static void AddPositionZ(engine::Transform& tr, float v);

    static void AddLocalPosition(engine::Transform& tr, engine::Vec3 position);
    static void AddLocalPosition(engine::Transform& tr, float x, float y, float z);
    static void AddLocalPositionX(engine::Transform& tr, float v);
    static void AddLocalPositionY(engine::Transform& tr, float v);
    static void AddLocalPositionZ(engine::Transform& tr, float v);

    static void SetPosition(engine::Transform& tr, float x, float y, float z);
    static void SetPositionX(engine::Transform& tr, float v);
    static void SetPositionY(engine::Transform& tr, float v);
    static void SetPositionZ(engine::Transform& tr, float v);

    static void SetLocalPosition(engine::Transform& tr, float x, float y, float z);
    static void SetLocalPositionX(engine::Transform& tr, float v);
    static void SetLocalPositionY(engine::Transform& tr, float v);
    static void SetLocalPositionZ(engine::Transform& tr, float v);

    static void SetLocalScale(engine::Transform& tr, engine::Vec3 scale);
    static void SetLocalScale(engine::Transform& tr, float x, float y, float z);
    static void SetLocalScaleX(engine::Transform& tr, float v);
    static void SetLocalScaleY(engine::Transform& tr, float v);
    static void SetLocalScaleZ(engine::Transform& tr, float v);

    /// The local rotation rebuilt from its Euler angles (degrees) with that one angle replaced.
    static void SetLocalRotationX(engine::Transform& tr, float angle);
    static void SetLocalRotationY(engine::Transform& tr, float angle);
    static void SetLocalRotationZ(engine::Transform& tr, float angle);
};

}  // namespace Vellum
