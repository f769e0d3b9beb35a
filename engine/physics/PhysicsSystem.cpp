/*
 * Keeps the physics world and the scene's transforms in agreement, and carries hits and trigger
 * events back to components. Registered components get a body or a shape in the world; a step
 * pushes changed transforms in, steps the world, writes moved bodies back and then delivers
 * trigger callbacks. The synced pose stored on a component is the one last exchanged with the
 * world, and later changes are measured against it. Queries find a collider through its address,
 * stored as user data, while trigger events go through the id map.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {

// Differences below these are float noise from reading a pose back through the hierarchy.
constexpr float kPositionTolerance = 1e-4f;
constexpr float kAngleTolerance = 1e-3f;
constexpr float kShapeTolerance = 1e-5f;

struct Pose {
    Vec2 position;
    float angle;  // degrees
};

Pose PoseOf(const Transform& t) {
    return {t.Position().XY(), t.Rotation().AngleZ()};
}

// Signed turn from `b` to `a` by the shorter way, within -180..180 degrees. For 170 and -170 the
// raw difference 340 becomes -20; for 350 and -20 the raw 370 is first reduced to 10.
float AngleDelta(float a, float b) {
    float d = a - b;
    if (d >= 360.0f || d <= -360.0f) d = std::fmod(d, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

// Compares squared lengths to avoid a square root, hence the squared tolerance.
bool Moved(const Pose& now, Vec2 position, float angle) {
    return (now.position - position).SqrLength() > kPositionTolerance * kPositionTolerance ||
           std::fabs(AngleDelta(now.angle, angle)) > kAngleTolerance;
}

bool Near(float a, float b) {
    return std::fabs(a - b) <= kShapeTolerance;
}

// Layer and trigger flag are not compared: SyncTransforms sends a layer change on its own, and
// Reshape sends the shape without asking here.
bool SameShape(const ColliderDef& a, const ColliderDef& b) {
    return a.shape == b.shape && Near(a.radius, b.radius) && Near(a.size.x, b.size.x) &&
           Near(a.size.y, b.size.y) && Near(a.offset.x, b.offset.x) &&
           Near(a.offset.y, b.offset.y) && Near(AngleDelta(a.angle, b.angle), 0.0f) &&
           a.density == b.density;
}

// Counter-clockwise for positive degrees: (1, 0) turned by 90 gives (0, 1).
Vec2 Rotate(Vec2 v, float degrees) {
    float c = std::cos(degrees * kDegToRad);
    float s = std::sin(degrees * kDegToRad);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

template <class T>
void Erase(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

PhysicsSystem::PhysicsSystem(Vec2 gravity) : world(gravity) {}

PhysicsSystem::~PhysicsSystem() {
    // The scene releases its objects before its systems; this only guards against a component
    // outliving the world.
    for (Collider2D* c : colliders) {
        c->system = nullptr;
        c->id = {};
        c->ownBody = {};
        c->host = nullptr;
    }
    for (Rigidbody2D* rb : bodies) {
        rb->system = nullptr;
        rb->body = {};
        rb->colliders.clear();
    }
}

PhysicsSystem* PhysicsSystem::Find(Scene& scene, const Component& user) {
    PhysicsSystem* system = scene.GetSystem<PhysicsSystem>();
    if (!system) {
        Log::Error("physics: \"{0}\" has a physics component but its scene has no PhysicsSystem",
                   user.GetGameObject().Name());
    }
    return system;
}

// --- Registration --------------------------------------------------------------------------

Rigidbody2D* PhysicsSystem::NearestBody(const Collider2D& collider) const {
    // The walk starts at the collider's own object, so a body there wins over a parent's. A
    // Rigidbody2D that is not registered here, or has no world body yet, is passed over and the
    // search goes on upwards.
    for (const Transform* t = &collider.GetTransform(); t; t = t->Parent()) {
        Rigidbody2D* rb = t->GetGameObject().GetComponent<Rigidbody2D>();
        if (rb && rb->system == this && rb->body) return rb;
    }
    return nullptr;
}

ColliderDef PhysicsSystem::PlacedShape(const Collider2D& c) const {
    ColliderDef def = c.LocalShape();
    const Transform& t = c.GetTransform();
    const Vec3 scale = t.LossyScale();
    // Sizes take the absolute scale, since a mirrored object still needs a positive extent. With
    // scale (2, -3), a circle of radius 0.5 gets radius 1.5. The offset further down keeps the
    // sign, so it is mirrored with the object.
    const Vec2 size{std::fabs(scale.x), std::fabs(scale.y)};
    if (def.shape == ColliderShape::Circle)
        def.radius *= std::max(size.x, size.y);
    else
        def.size = {def.size.x * size.x, def.size.y * size.y};
    def.isTrigger = c.isTrigger;
    def.density = c.density;
    def.layer = c.GetGameObject().Layer();
    // Filter, ToHit and OverlapCircleAll cast this value back to the component.
    def.userData = reinterpret_cast<std::uintptr_t>(&c);
    // Here the body's frame is the object's own, so scaling the offset is enough and no angle is
    // left over.
    if (!c.host || &c.host->GetGameObject() == &c.GetGameObject()) {
        def.offset = {c.offset.x * scale.x, c.offset.y * scale.y};
        def.angle = 0.0f;
    } else {
        // On a parent's body: place the shape in that body's frame.
        const Vec2 center = t.TransformPoint(Vec3(c.offset)).XY();
        // Uses the body's synced pose, the one the world was last given, so the host must be
        // synced before this runs. With the body at (10, 0) turned by 90 and the shape's centre at
        // (10, 2), the difference (0, 2) turned by -90 gives the offset (2, 0).
        def.offset = Rotate(center - c.host->syncedPosition, -c.host->syncedAngle);
        def.angle = AngleDelta(PoseOf(t).angle, c.host->syncedAngle);
    }
    return def;
}

// Expects a collider with no shape in the world, because the id and body fields are overwritten.
// The host is chosen first, since PlacedShape depends on it.
void PhysicsSystem::Attach(Collider2D& c) {
    c.host = NearestBody(c);
    BodyId body;
    if (c.host) {
        body = c.host->body;
        c.host->colliders.push_back(&c);
    } else {
        const Pose pose = PoseOf(c.GetTransform());
        BodyDef def;
        def.type = BodyType::Static;
        def.position = pose.position;
        def.angle = pose.angle;
        c.ownBody = world.CreateBody(def);
        c.syncedPosition = pose.position;
        c.syncedAngle = pose.angle;
        body = c.ownBody;
    }
    c.placed = PlacedShape(c);
    c.layerVersion = c.GetGameObject().LayerVersion();
    c.id = world.CreateCollider(body, c.placed);
    byId[c.id.value] = &c;
}

// Undoes Attach but leaves the collider registered, so it can be attached again to another body. A
// second call in a row does nothing, as the id and host are already cleared.
void PhysicsSystem::Detach(Collider2D& c) {
    if (c.id) {
        byId.erase(c.id.value);
        // A body of its own carries just this collider, so the whole body goes; on a shared body
        // only the shape may be removed.
        if (c.ownBody)
            world.DestroyBody(c.ownBody);
        else
            world.DestroyCollider(c.id);
    }
    if (c.host) Erase(c.host->colliders, &c);
    c.id = {};
    c.ownBody = {};
    c.host = nullptr;
}

void PhysicsSystem::Register(Collider2D& c) {
    if (c.system) return;
    c.system = this;
    colliders.push_back(&c);
    Attach(c);
}

void PhysicsSystem::Unregister(Collider2D& c) {
    if (c.system != this) return;
    Detach(c);
    Erase(colliders, &c);
    c.system = nullptr;
}

void PhysicsSystem::Register(Rigidbody2D& rb) {
    if (rb.system) return;
    rb.system = this;
    bodies.push_back(&rb);
    const Pose pose = PoseOf(rb.GetTransform());
    BodyDef def;
    def.type = rb.type;
    def.position = pose.position;
    def.angle = pose.angle;
    def.linearVelocity = rb.pendingVelocity;
    def.gravityScale = rb.gravityScale;
    def.fixedRotation = rb.freezeRotation;
    def.simulated = rb.simulated;
    def.mass = rb.mass;
    rb.body = world.CreateBody(def);
    world.SetAngularVelocity(rb.body, rb.pendingAngularVelocity);
    // The pending velocities have been handed to the new body; clearing them keeps them from being
    // applied again at a later registration.
    rb.pendingVelocity = {};
    rb.pendingAngularVelocity = 0.0f;
    rb.syncedPosition = pose.position;
    rb.syncedAngle = pose.angle;
    // Colliders below that were enabled first (or sat on an outer body) move onto this one.
    for (Collider2D* c : rb.GetGameObject().GetComponentsInChildren<Collider2D>()) {
        // A collider with a nearer registered body stays put, because NearestBody still returns
        // its present host. The test can pick this body only because its `system` and `body` were
        // set above.
        if (c->system == this && c->id && NearestBody(*c) != c->host) {
            Detach(*c);
            Attach(*c);
        }
    }
}

void PhysicsSystem::Unregister(Rigidbody2D& rb) {
    if (rb.system != this) return;
    // Copied because Detach erases each collider from `rb.colliders`, which would upset a loop
    // over that list.
    std::vector<Collider2D*> carried = rb.colliders;
    for (Collider2D* c : carried) Detach(*c);
    world.DestroyBody(rb.body);
    rb.body = {};
    // Must be cleared before the colliders are attached again, or NearestBody would choose the
    // body that is going away.
    rb.system = nullptr;
    rb.colliders.clear();
    Erase(bodies, &rb);
    // Colliders that stay active fall back to an outer body or to static bodies of their own.
    for (Collider2D* c : carried) {
        if (c->system == this && c->IsActiveAndEnabled()) Attach(*c);
    }
}

// Without a shape in the world there is nothing to update; a later Attach reads the current
// settings anyway. Recording the pose counter spares SyncTransforms from placing the same shape
// again.
void PhysicsSystem::Reshape(Collider2D& c) {
    if (!c.id) return;
    c.placed = PlacedShape(c);
    c.placedChanges = c.GetTransform().PoseChanges();
    world.SetColliderShape(c.id, c.placed);
}

// --- Frame ---------------------------------------------------------------------------------

void PhysicsSystem::SyncTransforms() {
    // Bodies go before colliders: PlacedShape measures a child collider against its host's synced
    // pose, which this loop brings up to date.
    for (Rigidbody2D* rb : bodies) {
        // Most bodies sit still: their pose is read only after their transform changed.
        const Transform& t = rb->GetTransform();
        if (rb->syncedChanges == t.PoseChanges()) continue;
        const Pose pose = PoseOf(t);
        rb->syncedChanges = t.PoseChanges();
        // The synced pose stays as it was when a move is too small, so slow drift adds up: steps
        // of 0.00002 go unsent until their sum passes 0.0001, at about the sixth.
        if (!Moved(pose, rb->syncedPosition, rb->syncedAngle)) continue;
        world.SetTransform(rb->body, pose.position, pose.angle);
        rb->syncedPosition = pose.position;
        rb->syncedAngle = pose.angle;
    }
    for (Collider2D* c : colliders) {
        if (!c->id) continue;
        const GameObject& object = c->GetGameObject();
        if (object.LayerVersion() != c->layerVersion) {
            c->layerVersion = object.LayerVersion();
            c->placed.layer = object.Layer();
            world.SetColliderLayer(c->id, object.Layer());
        }
        if (c->ownBody && c->syncedChanges != c->GetTransform().PoseChanges()) {
            const Pose pose = PoseOf(c->GetTransform());
            c->syncedChanges = c->GetTransform().PoseChanges();
            if (Moved(pose, c->syncedPosition, c->syncedAngle)) {
                world.SetTransform(c->ownBody, pose.position, pose.angle);
                c->syncedPosition = pose.position;
                c->syncedAngle = pose.angle;
            }
        }
        // Its shape settings re-place it when they change; otherwise only a change of its pose
        // or scale (its own, or its body's, which is an ancestor) can move it.
        if (c->placedChanges == c->GetTransform().PoseChanges()) continue;
        ColliderDef now = PlacedShape(*c);
        c->placedChanges = c->GetTransform().PoseChanges();
        // A collider riding on a parent's body gets a new pose whenever the body moves, yet its
        // place in the body's frame stays the same, so usually nothing is sent.
        if (!SameShape(now, c->placed)) {
            c->placed = now;
            world.SetColliderShape(c->id, now);
        }
    }
}

void PhysicsSystem::WriteBack() {
    for (Rigidbody2D* rb : bodies) {
        if (rb->type == BodyType::Static) continue;
        const Vec2 position = world.Position(rb->body);
        const float angle = world.Angle(rb->body);
        // An exact comparison, so a body the step did not move leaves its transform and change
        // counter untouched.
        if (position == rb->syncedPosition && angle == rb->syncedAngle) continue;
        Transform& t = rb->GetTransform();
        // The world is flat: z is kept from the transform, as are the x and y angles below.
        t.SetPosition({position.x, position.y, t.Position().z});
        if (angle != rb->syncedAngle) {
            Vec3 euler = t.EulerAngles();
            euler.z = angle;
            t.SetEulerAngles(euler);
        }
        // Recording the world's pose here makes the next SyncTransforms see no move, so the result
        // is not sent back as if game code had set it.
        rb->syncedPosition = position;
        rb->syncedAngle = angle;
    }
}

// The order matters: game-side moves enter the world before it steps, and transforms are written
// back before callbacks run, so trigger handlers read the new poses. If Step returns 0, the
// transforms are left alone.
void PhysicsSystem::StepPhysics(float dt) {
    SyncTransforms();
    if (world.Step(dt) > 0) WriteBack();
    Dispatch(world.TakeTriggerBegins());
}

// Looks up by id rather than by a kept pointer: Detach removes the entry, so an id whose collider
// has left the world yields null. A disabled or inactive collider yields null too.
Collider2D* PhysicsSystem::Live(ColliderId id) const {
    auto it = byId.find(id.value);
    if (it == byId.end()) return nullptr;
    return it->second->IsActiveAndEnabled() ? it->second : nullptr;
}

void PhysicsSystem::Dispatch(const std::vector<TriggerPair>& begins) {
    // Both sides are told, each with the other as the argument; if the first callback removes
    // either one, the second delivery finds it missing and is skipped.
    for (const TriggerPair& pair : begins) {
        Deliver(pair.a, pair.b);
        Deliver(pair.b, pair.a);
    }
}

void PhysicsSystem::Deliver(ColliderId self, ColliderId other) {
    // Every lookup is fresh: an earlier callback may have deactivated or destroyed either side.
    Collider2D* mine = Live(self);
    Collider2D* theirs = Live(other);
    if (!mine || !theirs) return;
    GameObject& object = mine->GetGameObject();
    GameObject* bodyObject = mine->host ? &mine->host->GetGameObject() : nullptr;
    object.SendTriggerEnter(*theirs);
    // A collider on its body's own object has already been reported there; going on would call the
    // same object twice.
    if (!bodyObject || bodyObject == &object) return;
    // The first callback may have removed either collider, so both are looked up again and
    // `theirs` is refreshed before it is dereferenced.
    if (!Live(self) || !(theirs = Live(other))) return;
    if (bodyObject->IsDestroyed() || !bodyObject->ActiveInHierarchy()) return;
    bodyObject->SendTriggerEnter(*theirs);
}

// --- Queries -------------------------------------------------------------------------------

QueryFilter PhysicsSystem::Filter(LayerMask mask) const {
    QueryFilter filter;
    filter.hitTriggers = hitTriggers;
    filter.startInColliders = startInColliders;
    // The world's layer of a collider is refreshed at each step; game code may have moved the
    // object to another layer since, so test the object itself.
    filter.accept = [mask](ColliderId, std::uintptr_t data) {
        const auto* c = reinterpret_cast<const Collider2D*>(data);
        return c && !c->IsDestroyed() && mask.Contains(c->GetGameObject().Layer());
    };
    return filter;
}

RaycastHit2D PhysicsSystem::ToHit(const PhysicsHit& hit) const {
    return {reinterpret_cast<Collider2D*>(hit.userData),
            hit.point,
            hit.normal,
            hit.centroid,
            hit.distance,
            hit.fraction};
}

std::optional<RaycastHit2D> PhysicsSystem::Raycast(Vec2 origin, Vec2 direction, float distance,
                                                   LayerMask mask) {
    // Brings in moves made since the last step, so the ray meets objects where their transforms
    // are now. With autoSync off, the query sees the poses last sent to the world.
    if (autoSync) SyncTransforms();
    auto hit = world.Raycast(origin, direction, distance, Filter(mask));
    if (!hit) return std::nullopt;
    return ToHit(*hit);
}

std::vector<RaycastHit2D> PhysicsSystem::CircleCastAll(Vec2 origin, float radius, Vec2 direction,
                                                       float distance, LayerMask mask) {
    if (autoSync) SyncTransforms();
    std::vector<RaycastHit2D> hits;
    for (const PhysicsHit& hit :
         world.CircleCastAll(origin, radius, direction, distance, Filter(mask)))
        hits.push_back(ToHit(hit));
    return hits;
}

std::vector<Collider2D*> PhysicsSystem::OverlapCircleAll(Vec2 center, float radius,
                                                         LayerMask mask) {
    if (autoSync) SyncTransforms();
    std::vector<Collider2D*> found;
    // The filter refuses zero user data, so the cast does not add null pointers to the result.
    for (ColliderId id : world.OverlapCircleAll(center, radius, Filter(mask)))
        found.push_back(reinterpret_cast<Collider2D*>(world.ColliderUserData(id)));
    return found;
}

}  // namespace engine
