#pragma once
// The scene's 2D physics: owns the physics world, keeps the bodies and colliders of the active
// Rigidbody2D and Collider2D components in it, steps it in the physics stage of the frame and
// then delivers trigger contacts as OnTriggerEnter2D. It is also the query facade game code casts
// rays and circles with.
//
// Each physics stage: transforms moved by game code (and those of static and kinematic bodies)
// are pushed into the world, layer and scale changes are applied, the world runs its fixed
// steps, dynamic bodies are written back to their transforms, and only then the recorded trigger
// contacts are delivered, both ways, to every enabled component of the two colliders' objects
// (and of a Rigidbody2D's object when the collider sits on a child). A callback may deactivate or
// destroy objects; a contact whose collider is gone by its turn is skipped.
//
// Add the system to the scene before building objects with physics components.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SceneSystem.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Collider2D;
class Component;
class Rigidbody2D;
class Scene;
class Transform;

/// One hit of a query, with the collider component that was hit.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    /// Contact point on the hit collider (the ray origin when the ray starts inside it).
    Vec2 point;
    /// Away from the hit collider, towards the caster.
    Vec2 normal;
    /// Centre of the cast circle at contact (the point itself for a ray).
    Vec2 centroid;
    float distance = 0.0f;
    /// Share of the cast distance, in [0, 1].
    float fraction = 0.0f;
};

class PhysicsSystem : public SceneSystem {
public:
    explicit PhysicsSystem(Vec2 gravity = {0.0f, -9.81f});
    ~PhysicsSystem() override;

    /// For settings (gravity, fixed step, layers) and reading. Bodies and colliders belong to
    /// the components: shapes added here directly are not seen by the queries below.
    PhysicsWorld& World() { return world; }
    const PhysicsWorld& World() const { return world; }

    // --- Layers (names are the application's; layer 0 is "Default").
    int DefineLayer(std::string_view name) { return world.DefineLayer(name); }
    /// -1 for an unknown name.
    int NameToLayer(std::string_view name) const { return world.Layers().NameToLayer(name); }
    const std::string& LayerToName(int layer) const { return world.Layers().LayerToName(layer); }
    /// Mask of the named layers; unknown names are left out with a log line.
    LayerMask GetMask(std::initializer_list<std::string_view> names) const {
        return world.Layers().GetMask(names);
    }
    void SetLayerCollision(int a, int b, bool collide) { world.SetLayerCollision(a, b, collide); }

    // --- Queries. Colliders of destroyed objects are not seen; layers are read live from the
    // objects, so a layer changed this frame already counts. Positions are those of the last
    // physics stage (or SyncTransforms), unless AutoSyncTransforms is on.
    std::optional<RaycastHit2D> Raycast(Vec2 origin, Vec2 direction,
                                        float distance = PhysicsWorld::kMaxQueryDistance,
                                        LayerMask mask = LayerMask::All());
    /// Every collider along the path, nearest first; those overlapping the start come first.
    std::vector<RaycastHit2D> CircleCastAll(Vec2 origin, float radius, Vec2 direction,
                                            float distance = PhysicsWorld::kMaxQueryDistance,
                                            LayerMask mask = LayerMask::All());
    std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius,
                                              LayerMask mask = LayerMask::All());

    /// Whether queries see trigger colliders (default true).
    bool QueriesHitTriggers() const { return hitTriggers; }
    void SetQueriesHitTriggers(bool value) { hitTriggers = value; }
    /// Whether a ray starting inside a collider hits it at distance 0 (default true).
    bool QueriesStartInColliders() const { return startInColliders; }
    void SetQueriesStartInColliders(bool value) { startInColliders = value; }
    /// Bring every transform change into the world before each query (default off: costs a
    /// pass over all bodies per query).
    bool AutoSyncTransforms() const { return autoSync; }
    void SetAutoSyncTransforms(bool value) { autoSync = value; }
    /// Pushes transform, layer and scale changes of game code into the world now.
    void SyncTransforms();

    void StepPhysics(float dt) override;

    /// The scene's physics system, or null with a log line naming `user`.
    static PhysicsSystem* Find(Scene& scene, const Component& user);

private:
    friend class Collider2D;
    friend class Rigidbody2D;

    void Register(Collider2D& collider);
    void Unregister(Collider2D& collider);
    void Register(Rigidbody2D& body);
    void Unregister(Rigidbody2D& body);
    void Reshape(Collider2D& collider);

    Rigidbody2D* NearestBody(const Collider2D& collider) const;
    void Attach(Collider2D& collider);
    void Detach(Collider2D& collider);
    ColliderDef PlacedShape(const Collider2D& collider) const;
    void WriteBack();
    void Dispatch(const std::vector<TriggerPair>& begins);
    void Deliver(ColliderId self, ColliderId other);
    Collider2D* Live(ColliderId id) const;
    QueryFilter Filter(LayerMask mask) const;
    RaycastHit2D ToHit(const PhysicsHit& hit) const;

    PhysicsWorld world;
    std::vector<Rigidbody2D*> bodies;
    std::vector<Collider2D*> colliders;
    std::unordered_map<std::uint32_t, Collider2D*> byId;
    bool hitTriggers = true;
    bool startInColliders = true;
    bool autoSync = false;
};

}  // namespace engine
