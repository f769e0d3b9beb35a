#pragma once
// Value types of the physics world: ids of bodies and colliders, their creation settings, query
// filters and hits. Angles are in degrees, lengths in world units, like the rest of the engine.

#include <cstdint>
#include <functional>

#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"

namespace engine {

/// A body of a PhysicsWorld; zero is no body. Ids are never reused within a world.
struct BodyId {
    std::uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const BodyId&) const = default;
};

/// A collider (one shape) of a PhysicsWorld; zero is no collider. Never reused within a world.
struct ColliderId {
    std::uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const ColliderId&) const = default;
};

/// Static bodies never move by themselves; kinematic ones move only by their velocity and ignore
/// forces and gravity; dynamic ones are simulated. Contacts need a dynamic body on one side.
enum class BodyType { Static, Kinematic, Dynamic };

struct BodyDef {
    BodyType type = BodyType::Static;
    Vec2 position;
    /// Degrees, counter-clockwise.
    float angle = 0.0f;
    Vec2 linearVelocity;
    float gravityScale = 1.0f;
    bool fixedRotation = false;
    /// False keeps the body out of the simulation and of every query.
    bool simulated = true;
    /// Mass of a dynamic body; 0 takes it from the colliders' densities.
    float mass = 0.0f;
    float linearDamping = 0.0f;
    float angularDamping = 0.0f;
    std::uintptr_t userData = 0;
};

enum class ColliderShape { Circle, Box };

struct ColliderDef {
    ColliderShape shape = ColliderShape::Circle;
    /// Circle radius.
    float radius = 0.5f;
    /// Full width and height of a box.
    Vec2 size{1.0f, 1.0f};
    /// Centre of the shape in the body's frame.
    Vec2 offset;
    /// Rotation of a box in the body's frame, degrees.
    float angle = 0.0f;
    /// A trigger reports contact begins and never pushes anything.
    bool isTrigger = false;
    int layer = 0;
    float density = 1.0f;
    float friction = 0.4f;
    float restitution = 0.0f;
    std::uintptr_t userData = 0;
};

/// One hit of a ray or circle cast.
struct PhysicsHit {
    ColliderId collider;
    std::uintptr_t userData = 0;
    /// Contact point on the hit shape's surface (the ray origin when it starts inside).
    Vec2 point;
    /// Surface normal at the point, pointing away from the hit shape (towards the caster).
    Vec2 normal;
    /// Centre of the cast circle at the moment of contact (the point itself for a ray).
    Vec2 centroid;
    /// Share of the cast distance travelled before the contact, in [0, 1].
    float fraction = 0.0f;
    float distance = 0.0f;
};

/// Which colliders a query sees.
struct QueryFilter {
    LayerMask mask = LayerMask::All();
    bool hitTriggers = true;
    /// A ray that starts inside a collider hits it at distance 0 (normal against the ray).
    bool startInColliders = true;
    /// Extra test run on colliders that passed the others; empty accepts them all.
    std::function<bool(ColliderId, std::uintptr_t userData)> accept;
};

/// Two colliders whose trigger contact began during a step.
struct TriggerPair {
    ColliderId a;
    ColliderId b;
};

}  // namespace engine
