#pragma once
// Base of the 2D collider components. A collider puts one shape into the scene's physics world
// while its object is active and the component enabled: on the body of the nearest Rigidbody2D
// (on its object or a parent), or on a static body of its own when there is none. Its physics
// layer is its object's layer, followed at every physics step (and live in queries). Its
// object's scale scales the shape. Which body carries it is settled when it (or a Rigidbody2D
// above it) is enabled; re-parenting it under another body takes effect at its next enable.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsSystem;
class Rigidbody2D;

class Collider2D : public Component {
public:
    bool IsTrigger() const { return isTrigger; }
    void SetIsTrigger(bool value);
    /// Centre of the shape in the object's local frame (before its scale).
    Vec2 Offset() const { return offset; }
    void SetOffset(Vec2 value);
    float Density() const { return density; }
    void SetDensity(float value);

    /// The body this collider is on, or null for a collider on a static body of its own.
    Rigidbody2D* AttachedRigidbody() const { return host; }
    /// Its shape in the physics world; zero while inactive.
    ColliderId Id() const { return id; }
    bool CompareTag(std::string_view tag) const;

    void OnEnable() final;
    void OnDisable() final;

protected:
    /// The shape in the object's own frame, before scale and placement on a body.
    virtual ColliderDef LocalShape() const = 0;
    /// Call after a shape setting changed.
    void ShapeChanged();

private:
    friend class PhysicsSystem;

    bool isTrigger = false;
    Vec2 offset;
    float density = 1.0f;

    // Kept by the physics system while registered.
    PhysicsSystem* system = nullptr;
    ColliderId id;
    Rigidbody2D* host = nullptr;
    BodyId ownBody;  // static body of a collider without a Rigidbody2D
    Vec2 syncedPosition;
    float syncedAngle = 0.0f;
    std::uint32_t syncedChanges = 0;  // the transform's PoseChanges() when last read
    unsigned layerVersion = 0;
    ColliderDef placed;  // the shape as last given to the world
    std::uint32_t placedChanges = 0;  // the transform's PoseChanges() when last placed
};

}  // namespace engine
