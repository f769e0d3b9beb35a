#pragma once
// A 2D rigid-body world: bodies with circle and box colliders on named layers, a fixed-step
// simulation, trigger contact begins, and ray, circle-cast and overlap queries. Bodies and
// colliders are addressed by id; the world owns them. No physics library type shows here.
//
// Trigger contacts are only recorded while the world steps; callers take them with
// TakeTriggerBegins() afterwards and run their callbacks outside the simulation. A pair of
// colliders begins a contact once per overlap: it begins again only after the two separated
// (or one of them was removed, disabled or filtered out) — not when a body merely changed type.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsWorld {
public:
    static constexpr float kDefaultFixedTimeStep = 1.0f / 60.0f;
    static constexpr int kDefaultMaxSubSteps = 8;
    /// Longest query; longer (or infinite) distances are cut to it.
    static constexpr float kMaxQueryDistance = 100000.0f;

    explicit PhysicsWorld(Vec2 gravity = {0.0f, -9.81f});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- Bodies. An unknown id is a programmer error: it asserts and the call does nothing.
    BodyId CreateBody(const BodyDef& def);
    /// Destroys the body and every collider on it.
    void DestroyBody(BodyId body);
    bool Contains(BodyId body) const;
    std::size_t BodyCount() const;

    BodyType GetBodyType(BodyId body) const;
    /// A dynamic body made kinematic stops (velocities zeroed); contacts that still overlap do
    /// not begin again.
    void SetBodyType(BodyId body, BodyType type);
    Vec2 Position(BodyId body) const;
    /// Degrees.
    float Angle(BodyId body) const;
    /// Teleports the body (angle in degrees); velocities are kept.
    void SetTransform(BodyId body, Vec2 position, float angle);
    Vec2 LinearVelocity(BodyId body) const;
    void SetLinearVelocity(BodyId body, Vec2 velocity);
    /// Degrees per second.
    float AngularVelocity(BodyId body) const;
    void SetAngularVelocity(BodyId body, float degreesPerSecond);
    float GravityScale(BodyId body) const;
    void SetGravityScale(BodyId body, float scale);
    /// Force through the centre of mass, applied during the next fixed step only.
    void AddForce(BodyId body, Vec2 force);
    void AddForceAtPoint(BodyId body, Vec2 force, Vec2 worldPoint);
    /// Immediate change of momentum.
    void AddImpulse(BodyId body, Vec2 impulse);
    bool Simulated(BodyId body) const;
    /// A body that is not simulated keeps its colliders but is out of contacts and queries.
    void SetSimulated(BodyId body, bool simulated);
    bool FixedRotation(BodyId body) const;
    void SetFixedRotation(BodyId body, bool fixed);
    /// Mass of a dynamic body (0 for the others).
    float Mass(BodyId body) const;
    /// Fixed mass of a dynamic body; 0 returns to the mass from the colliders' densities.
    void SetMass(BodyId body, float mass);
    void SetDamping(BodyId body, float linear, float angular);
    std::uintptr_t BodyUserData(BodyId body) const;

    // --- Colliders.
    /// Adds a shape to a body. Sizes that are not positive and finite are raised to a small
    /// minimum with a log line.
    ColliderId CreateCollider(BodyId body, const ColliderDef& def);
    void DestroyCollider(ColliderId collider);
    /// Replaces the shape (kind, sizes, offset, angle, density) of a collider, keeping its id,
    /// layer, trigger flag and user data; overlaps that go on do not begin again.
    void SetColliderShape(ColliderId collider, const ColliderDef& shape);
    bool Contains(ColliderId collider) const;
    BodyId ColliderBody(ColliderId collider) const;
    std::uintptr_t ColliderUserData(ColliderId collider) const;
    int ColliderLayer(ColliderId collider) const;
    /// Moves the collider to another layer; its contacts are filtered again at the next step.
    void SetColliderLayer(ColliderId collider, int layer);
    bool IsTrigger(ColliderId collider) const;
    void SetTrigger(ColliderId collider, bool trigger);

    // --- Layers.
    const PhysicsLayers& Layers() const;
    int DefineLayer(std::string_view name);
    bool SetLayerName(int layer, std::string name);
    /// Changes the collision matrix; every collider is filtered again.
    void SetLayerCollision(int a, int b, bool collide);

    // --- Simulation.
    Vec2 Gravity() const;
    void SetGravity(Vec2 gravity);
    float FixedTimeStep() const;
    void SetFixedTimeStep(float seconds);
    int MaxSubSteps() const;
    void SetMaxSubSteps(int steps);
    /// Advances by `dt` seconds of frame time in whole fixed steps (at most MaxSubSteps; the
    /// rest carries over to the next call, a backlog beyond the cap is dropped). Returns the
    /// number of fixed steps run.
    int Step(float dt);
    /// Trigger contacts begun since the last call, step by step in the order they began; those
    /// of one step in place order (see the queries).
    std::vector<TriggerPair> TakeTriggerBegins();

    // --- Queries. `direction` need not be unit length; a zero direction finds nothing. Where
    // colliders tie, place order decides: the shape whose world centre has the lower x, then the
    // lower y (then the older one), so a world rebuilt in another order answers the same.
    /// First collider along the ray.
    std::optional<PhysicsHit> Raycast(Vec2 origin, Vec2 direction, float distance,
                                      const QueryFilter& filter = {}) const;
    /// Every collider a circle meets while moving along the path, nearest first (ties in place
    /// order). Colliders it overlaps at the start come first at distance 0.
    std::vector<PhysicsHit> CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance,
                                          const QueryFilter& filter = {}) const;
    /// Colliders overlapping the circle, in place order.
    std::vector<ColliderId> OverlapCircleAll(Vec2 center, float radius,
                                             const QueryFilter& filter = {}) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
