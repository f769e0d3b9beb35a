#pragma once
// A 2D rigid body for its object: while active it owns a body in the scene's physics world that
// carries the colliders on its object and its children (down to the next Rigidbody2D). The
// physics step moves a dynamic body and writes the result to the object's transform; moving the
// transform from game code teleports the body at the next step. Settings made while inactive
// are kept and applied when the body is made; a re-activated body starts at rest.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Collider2D;
class PhysicsSystem;

enum class ForceMode2D {
    /// Continuous force (world units of mass times acceleration), over the next fixed step.
    Force,
    /// Immediate change of momentum.
    Impulse,
};

class Rigidbody2D : public Component {
public:
    Rigidbody2D() = default;
    explicit Rigidbody2D(BodyType type) : type(type) {}

    BodyType GetBodyType() const { return type; }
    /// Dynamic to kinematic stops the body; it then moves only by its velocity or by game code.
    void SetBodyType(BodyType value);
    float GravityScale() const { return gravityScale; }
    void SetGravityScale(float value);
    /// World units per second.
    Vec2 Velocity() const;
    void SetVelocity(Vec2 value);
    /// Degrees per second, counter-clockwise.
    float AngularVelocity() const;
    void SetAngularVelocity(float value);
    /// Ignored while the body is inactive or not dynamic.
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    /// A body that is not simulated keeps its colliders out of contacts and queries.
    bool Simulated() const { return simulated; }
    void SetSimulated(bool value);
    float Mass() const { return mass; }
    /// Mass of the dynamic body, whatever its colliders' densities; 0 uses the densities.
    void SetMass(float value);
    bool FreezeRotation() const { return freezeRotation; }
    void SetFreezeRotation(bool value);
    /// Position of the body as simulated (equal to the transform's after a step).
    Vec2 Position() const;
    /// The body in the physics world; zero while inactive.
    BodyId Id() const { return body; }

    void OnEnable() final;
    void OnDisable() final;

private:
    friend class PhysicsSystem;

    BodyType type = BodyType::Dynamic;
    float gravityScale = 1.0f;
    bool simulated = true;
    float mass = 1.0f;
    bool freezeRotation = false;
    Vec2 pendingVelocity;
    float pendingAngularVelocity = 0.0f;

    // Kept by the physics system while registered.
    PhysicsSystem* system = nullptr;
    BodyId body;
    Vec2 syncedPosition;
    float syncedAngle = 0.0f;
    std::uint32_t syncedChanges = 0;  // the transform's PoseChanges() when last read
    std::vector<Collider2D*> colliders;
};

}  // namespace engine
