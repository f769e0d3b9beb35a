/*
 * Wraps a Box2D world behind integer ids, with tables of body and collider records, a layer matrix
 * and trigger tracking. A fixture's user data holds the address of its collider record, which is
 * how Box2D callbacks get back to these tables. Step runs fixed steps from an accumulator and
 * gathers trigger begins until TakeTriggerBegins collects them. Circle queries take candidates by
 * bounds and test them exactly, while rays use Box2D's own cast; ties are settled by place, so
 * results do not depend on creation order. Callers use degrees, Box2D and the records radians.
 */
#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "engine/log/Log.h"
#include "engine/physics/ShapeSweep.h"

namespace engine {

namespace {

// SanitizeSize raises smaller or broken sizes to this, as a box without area makes no valid
// polygon.
constexpr float kMinShapeSize = 0.001f;
// Solver passes per fixed step: more passes give stiffer contacts at a higher cost.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
/// Relative margin past the nearest ray hit within which further shapes are still tested.
constexpr float kRayClipMargin = 1e-4f;

b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}
Vec2 FromB2(const b2Vec2& v) {
    return {v.x, v.y};
}
bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

b2BodyType ToB2(BodyType type) {
    switch (type) {
        case BodyType::Static:
            return b2_staticBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Dynamic:
            return b2_dynamicBody;
    }
    return b2_staticBody;
}

BodyType FromB2(b2BodyType type) {
    switch (type) {
        case b2_staticBody:
            return BodyType::Static;
        case b2_kinematicBody:
            return BodyType::Kinematic;
        case b2_dynamicBody:
            return BodyType::Dynamic;
    }
    return BodyType::Static;
}

// One key for a pair in either order: the smaller id goes into the high half, so (7, 3) and (3, 7)
// both give 3 above 7. StillOverlapping splits it again.
std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

// Zero, negative, tiny, infinite and NaN sizes become the minimum with a log line, so the caller
// still gets a working shape.
float SanitizeSize(float value, const char* what) {
    if (std::isfinite(value) && value >= kMinShapeSize) return value;
    Log::Warning("physics: collider {0} {1} is not a positive size; using {2}", what, value,
                 kMinShapeSize);
    return kMinShapeSize;
}

// The lasting side of a collider. SetColliderShape replaces the fixture, while the record keeps
// its id and its address.
struct ColliderRecord {
    ColliderId id;
    BodyId body;
    b2Fixture* fixture = nullptr;
    ColliderShape shape = ColliderShape::Circle;
    /// Shape placement in the body frame (angle in radians), kept for the exact sweep tests.
    Vec2 center;
    // Zero for a box, as halfExtents are zero for a circle.
    float radius = 0.0f;
    Vec2 halfExtents;
    float angle = 0.0f;
    int layer = 0;
    std::uintptr_t userData = 0;
};

struct BodyRecord {
    b2Body* body = nullptr;
    /// Fixed mass of a dynamic body; 0 when it comes from the densities.
    float mass = 0.0f;
    std::uintptr_t userData = 0;
    // DestroyBody needs this list to erase the records of fixtures that Box2D frees with the body.
    std::vector<ColliderId> colliders;
};

// Works only while the record is in the table, so a fixture has to be destroyed before its record
// is erased.
ColliderRecord& RecordOf(const b2Fixture* fixture) {
    // Box2D 2.4 only offers the user data through a non-const accessor.
    return *reinterpret_cast<ColliderRecord*>(
        const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

}  // namespace

// The Box2D world with id tables. The world also serves as its own contact listener and contact
// filter: the filter applies the layer matrix (Box2D's own filter bits are only 16 wide), the
// listener only records trigger pairs for the caller to dispatch after the step.
struct PhysicsWorld::Impl final : b2ContactListener, b2ContactFilter {
    explicit Impl(Vec2 gravity) : world(ToB2(gravity)) {
        // Both hooks are set before any body exists, so no contact forms without them.
        world.SetContactListener(this);
        world.SetContactFilter(this);
    }

    /// Dynamic bodies never sleep, so their trigger overlaps stay fresh even next to bodies
    /// teleported by game code. Kinematic bodies at rest sleep at once: a field of them costs
    /// the solver nothing, and queries and contacts with awake bodies still see them.
    static void Settle(b2Body* b) {
        b->SetSleepingAllowed(b->GetType() != b2_dynamicBody);
        // A kinematic body with a velocity stays awake, since Box2D does not move sleeping bodies.
        if (b->GetType() == b2_kinematicBody && b->GetLinearVelocity().LengthSquared() == 0.0f &&
            b->GetAngularVelocity() == 0.0f)
            b->SetAwake(false);
    }

    // As the first data member it is destroyed after the tables below.
    b2World world;
    std::unordered_map<std::uint32_t, BodyRecord> bodies;
    // Node-based map: fixtures point at their record, which must not move.
    std::unordered_map<std::uint32_t, ColliderRecord> colliders;
    // Counting starts at 1 because id 0 means none.
    std::uint32_t nextBody = 1;
    std::uint32_t nextCollider = 1;
    PhysicsLayers layers;
    float fixedStep = kDefaultFixedTimeStep;
    int maxSubSteps = kDefaultMaxSubSteps;
    // Time in seconds not yet simulated, carried from one Step call to the next.
    double accumulator = 0.0;

    // Trigger pairs considered overlapping, and those whose Box2D contact went away while the
    // shapes may still overlap (a body type change or a refilter rebuilds contacts).
    std::unordered_set<std::uint64_t> touching;
    // Always a subset of touching: EndContact adds pairs found there, and ResolvePendingEnds
    // removes a pair from both.
    std::unordered_set<std::uint64_t> pendingEnd;
    std::vector<TriggerPair> begins;

    // An unknown id stops a debug build at the assert; with asserts off it gives null, which the
    // public functions turn into a neutral value or no action.
    BodyRecord* FindBody(BodyId id) {
        auto it = bodies.find(id.value);
        assert(it != bodies.end() && "unknown physics body");
        return it == bodies.end() ? nullptr : &it->second;
    }
    const BodyRecord* FindBody(BodyId id) const { return const_cast<Impl*>(this)->FindBody(id); }
    ColliderRecord* FindCollider(ColliderId id) {
        auto it = colliders.find(id.value);
        assert(it != colliders.end() && "unknown physics collider");
        return it == colliders.end() ? nullptr : &it->second;
    }
    const ColliderRecord* FindCollider(ColliderId id) const {
        return const_cast<Impl*>(this)->FindCollider(id);
    }

    // Gives a dynamic body its fixed mass while keeping the centre and the spread of mass that its
    // shapes define. Has to run again after whatever makes Box2D recompute the mass, such as
    // adding a shape or changing the type.
    void ApplyMass(BodyRecord& record) {
        b2Body* b = record.body;
        if (record.mass <= 0.0f || b->GetType() != b2_dynamicBody) return;
        // Goes back to the mass from the densities, so the scaling does not start from an earlier
        // override.
        b->ResetMassData();
        b2MassData data;
        b->GetMassData(&data);
        float centerSq = b2Dot(data.center, data.center);
        if (data.mass > 0.0f) {
            // Box2D gives the inertia about the body's origin. The part due to the centre's
            // distance is taken off, the rest is scaled, and the part for the new mass is added.
            // With mass 2, inertia 3, centre at distance 1 and a fixed mass of 4: 3 - 2 = 1, times
            // 2 is 2, plus 4 is 6.
            float centralInertia = data.I - data.mass * centerSq;
            data.I = centralInertia * (record.mass / data.mass) + record.mass * centerSq;
        } else {
            // No mass from the shapes means nothing to scale and a division by zero above; without
            // inertia the body does not turn under torque.
            data.I = 0.0f;
        }
        data.mass = record.mass;
        b->SetMassData(&data);
    }

    void RefilterAll() {
        // Box2D does not notice edits of the layer matrix, so existing contacts are marked for a
        // new ShouldCollide at the next step.
        for (auto& [id, record] : colliders) record.fixture->Refilter();
    }

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return layers.Collide(RecordOf(a).layer, RecordOf(b).layer);
    }

    void BeginContact(b2Contact* contact) override {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        // Solid contacts are left to the solver; only pairs with a trigger are tracked.
        if (!fa->IsSensor() && !fb->IsSensor()) return;
        const ColliderRecord& ra = RecordOf(fa);
        const ColliderRecord& rb = RecordOf(fb);
        std::uint64_t key = PairKey(ra.id.value, rb.id.value);
        // Keeps a rebuilt contact from reporting twice. After SetColliderShape, say, EndContact
        // has marked the pair as pending, and the new contact in the next step just clears that
        // mark.
        if (touching.count(key) != 0) {
            pendingEnd.erase(key);  // the same overlap, with a rebuilt contact
            return;
        }
        touching.insert(key);
        begins.push_back({ra.id, rb.id});
    }

    void EndContact(b2Contact* contact) override {
        std::uint64_t key = PairKey(RecordOf(contact->GetFixtureA()).id.value,
                                    RecordOf(contact->GetFixtureB()).id.value);
        // Only a mark, because the contact may come back during the next step; ResolvePendingEnds
        // decides afterwards. Box2D also calls this while fixtures are being destroyed outside a
        // step, so both records must still exist then.
        if (touching.count(key) != 0) pendingEnd.insert(key);
    }

    bool StillOverlapping(std::uint64_t key) const {
        auto a = colliders.find(static_cast<std::uint32_t>(key >> 32));
        auto b = colliders.find(static_cast<std::uint32_t>(key & 0xFFFFFFFFu));
        // A destroyed collider ends its pairs here.
        if (a == colliders.end() || b == colliders.end()) return false;
        const b2Fixture* fa = a->second.fixture;
        const b2Fixture* fb = b->second.fixture;
        const b2Body* ba = fa->GetBody();
        const b2Body* bb = fb->GetBody();
        if (!ba->IsEnabled() || !bb->IsEnabled()) return false;
        if (!fa->IsSensor() && !fb->IsSensor()) return false;
        if (!layers.Collide(a->second.layer, b->second.layer)) return false;
        // Child index 0 is enough, as circles and polygons have a single child.
        return b2TestOverlap(fa->GetShape(), 0, fb->GetShape(), 0, ba->GetTransform(),
                             bb->GetTransform());
    }

    // Runs after a Box2D step, when the new positions are known. A pair that still overlaps stays
    // in both sets and is tested again after the next step unless BeginContact clears it.
    void ResolvePendingEnds() {
        for (auto it = pendingEnd.begin(); it != pendingEnd.end();) {
            if (StillOverlapping(*it)) {
                ++it;
            } else {
                touching.erase(*it);
                // erase returns the next element, so the loop must not advance the iterator
                // itself.
                it = pendingEnd.erase(it);
            }
        }
    }

    // The cheap tests come first, so the caller's function runs only on colliders that passed
    // them.
    bool Accepts(const b2Fixture* fixture, const QueryFilter& filter) const {
        const ColliderRecord& record = RecordOf(fixture);
        if (!filter.mask.Contains(record.layer)) return false;
        if (!filter.hitTriggers && fixture->IsSensor()) return false;
        return !filter.accept || filter.accept(record.id, record.userData);
    }

    /// Colliders whose fat bounds touch the box, passing the filter.
    std::vector<const ColliderRecord*> Candidates(Vec2 lower, Vec2 upper,
                                                  const QueryFilter& filter) const {
        struct Collect final : b2QueryCallback {
            const Impl* impl;
            const QueryFilter* filter;
            std::vector<const ColliderRecord*> found;
            bool ReportFixture(b2Fixture* fixture) override {
                if (impl->Accepts(fixture, *filter)) found.push_back(&RecordOf(fixture));
                // True tells Box2D to go on; false would end the query at this fixture.
                return true;
            }
        } collect;
        collect.impl = this;
        collect.filter = &filter;
        b2AABB box;
        box.lowerBound = ToB2(lower);
        box.upperBound = ToB2(upper);
        world.QueryAABB(&collect, box);
        // The move is spelled out because a member of a local object is not moved on return by
        // itself.
        return std::move(collect.found);
    }

    /// The shape of a collider in world space, as the sweep tests take it.
    struct WorldShape {
        // Only the fields of the given shape count: radius is 0 for a box, and box stays empty for
        // a circle.
        ColliderShape shape;
        Vec2 center;
        float radius;
        sweep::OrientedBox box;
    };
    static WorldShape ShapeInWorld(const ColliderRecord& record) {
        const b2Transform& xf = record.fixture->GetBody()->GetTransform();
        WorldShape s{record.shape, FromB2(b2Mul(xf, ToB2(record.center))), record.radius, {}};
        if (record.shape == ColliderShape::Box) {
            // The body's turn plus the box's own turn within the body, both in radians.
            float angle = xf.q.GetAngle() + record.angle;
            s.box = {s.center, record.halfExtents, std::cos(angle), std::sin(angle)};
        }
        return s;
    }

    /// Order of colliders where a query or a step would otherwise fall back on the order they
    /// were created in, which a world rebuilt from a kept game does not share: by the shape's
    /// world centre (x, then y), then by id for shapes centred on the same point.
    static bool PlacedBefore(const ColliderRecord& a, const ColliderRecord& b) {
        const Vec2 ca = ShapeInWorld(a).center;
        const Vec2 cb = ShapeInWorld(b).center;
        // Compared exactly: a tolerance could make the order contradict itself, which std::sort
        // does not allow.
        if (ca.x != cb.x) return ca.x < cb.x;
        if (ca.y != cb.y) return ca.y < cb.y;
        return a.id.value < b.id.value;
    }
    bool PlacedBefore(ColliderId a, ColliderId b) const {
        auto ra = colliders.find(a.value);
        auto rb = colliders.find(b.value);
        // Without both records there are no places to compare, so the ids decide.
        if (ra == colliders.end() || rb == colliders.end()) return a.value < b.value;
        return PlacedBefore(ra->second, rb->second);
    }

    /// The pairs that began during one fixed step come out of Box2D in its contact order, which
    /// follows the world's history: they are put in place order, each pair in place order too.
    void OrderBegins(std::size_t from) {
        // Entries before `from` belong to earlier steps and keep their place. Pairs are put in
        // order inside first, because the sort below compares their first members.
        for (std::size_t i = from; i < begins.size(); ++i) {
            if (PlacedBefore(begins[i].b, begins[i].a)) std::swap(begins[i].a, begins[i].b);
        }
        std::sort(begins.begin() + static_cast<std::ptrdiff_t>(from), begins.end(),
                  [this](const TriggerPair& x, const TriggerPair& y) {
                      if (x.a != y.a) return PlacedBefore(x.a, y.a);
                      return PlacedBefore(x.b, y.b);
                  });
    }
};

PhysicsWorld::PhysicsWorld(Vec2 gravity) : impl(std::make_unique<Impl>(gravity)) {}

PhysicsWorld::~PhysicsWorld() {
    // Destroying the Box2D world ends no contacts through the listener; drop it first anyway so
    // no callback can see half-destroyed tables.
    impl->world.SetContactListener(nullptr);
}

// --- Bodies --------------------------------------------------------------------------------

BodyId PhysicsWorld::CreateBody(const BodyDef& def) {
    b2BodyDef bd;
    bd.type = ToB2(def.type);
    // Box2D asserts that positions, angles and velocities are valid numbers, so broken values are
    // replaced before they get there.
    bd.position = Finite(def.position) ? ToB2(def.position) : b2Vec2(0.0f, 0.0f);
    if (!Finite(def.position)) Log::Warning("physics: body position is not finite; using (0, 0)");
    bd.angle = std::isfinite(def.angle) ? def.angle * kDegToRad : 0.0f;
    bd.linearVelocity = Finite(def.linearVelocity) ? ToB2(def.linearVelocity) : b2Vec2(0, 0);
    bd.gravityScale = std::isfinite(def.gravityScale) ? def.gravityScale : 1.0f;
    bd.fixedRotation = def.fixedRotation;
    bd.enabled = def.simulated;
    // With 0 as the first argument a NaN also becomes 0, because 0 < NaN is false.
    bd.linearDamping = std::max(0.0f, def.linearDamping);
    bd.angularDamping = std::max(0.0f, def.angularDamping);
    BodyId id{impl->nextBody++};
    bd.userData.pointer = id.value;
    BodyRecord record;
    record.body = impl->world.CreateBody(&bd);
    // Needs the finished body, since the sleep rule looks at its type and velocity.
    Impl::Settle(record.body);
    // Only stored for now: a new body has no shapes, and CreateCollider applies the mass once it
    // gets one.
    record.mass = std::isfinite(def.mass) ? std::max(0.0f, def.mass) : 0.0f;
    record.userData = def.userData;
    impl->bodies.emplace(id.value, std::move(record));
    return id;
}

void PhysicsWorld::DestroyBody(BodyId id) {
    BodyRecord* record = impl->FindBody(id);
    if (!record) return;
    // Box2D ends the body's contacts first; the listener still reads the collider records.
    impl->world.DestroyBody(record->body);
    // Trigger pairs of these colliders are pending by now and are dropped after the next step,
    // when their records are not found.
    for (ColliderId c : record->colliders) impl->colliders.erase(c.value);
    impl->bodies.erase(id.value);
}

bool PhysicsWorld::Contains(BodyId id) const {
    return impl->bodies.count(id.value) != 0;
}

std::size_t PhysicsWorld::BodyCount() const {
    return impl->bodies.size();
}

BodyType PhysicsWorld::GetBodyType(BodyId id) const {
    const BodyRecord* r = impl->FindBody(id);
    return r ? FromB2(r->body->GetType()) : BodyType::Static;
}

void PhysicsWorld::SetBodyType(BodyId id, BodyType type) {
    BodyRecord* r = impl->FindBody(id);
    // SetType rebuilds contacts, so a call that changes nothing stops here.
    if (!r || r->body->GetType() == ToB2(type)) return;
    bool wasDynamic = r->body->GetType() == b2_dynamicBody;
    r->body->SetType(ToB2(type));
    // Otherwise the body would drift on at its last speed, as no force or gravity slows a
    // kinematic body.
    if (wasDynamic && type == BodyType::Kinematic) {
        r->body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        r->body->SetAngularVelocity(0.0f);
    }
    // SetType recomputes the mass from the densities, so the fixed mass is put back, and the sleep
    // rule is chosen again for the new type.
    impl->ApplyMass(*r);
    Impl::Settle(r->body);
}

Vec2 PhysicsWorld::Position(BodyId id) const {
    const BodyRecord* r = impl->FindBody(id);
    return r ? FromB2(r->body->GetPosition()) : Vec2{};
}

float PhysicsWorld::Angle(BodyId id) const {
    const BodyRecord* r = impl->FindBody(id);
    return r ? r->body->GetAngle() * kRadToDeg : 0.0f;
}

void PhysicsWorld::SetTransform(BodyId id, Vec2 position, float angle) {
    BodyRecord* r = impl->FindBody(id);
    if (!r) return;
    if (!Finite(position) || !std::isfinite(angle)) {
        Log::Warning("physics: ignoring a non-finite body transform");
        return;
    }
    // A jump, not a movement: the velocity stays as it was, and nothing between the two places is
    // hit.
    r->body->SetTransform(ToB2(position), angle * kDegToRad);
}

Vec2 PhysicsWorld::LinearVelocity(BodyId id) const {
    const BodyRecord* r = impl->FindBody(id);
    return r ? FromB2(r->body->GetLinearVelocity()) : Vec2{};
}

void PhysicsWorld::SetLinearVelocity(BodyId id, Vec2 velocity) {
    BodyRecord* r = impl->FindBody(id);
    // Non-finite input is dropped without a log line. A non-zero velocity also wakes a kinematic
    // body that Settle had put to sleep.
    if (r && Finite(velocity)) r->body->SetLinearVelocity(ToB2(velocity));
}

float PhysicsWorld::AngularVelocity(BodyId id) const {
    const BodyRecord* r = impl->FindBody(id);
    return r ? r->body->GetAngularVelocity() * kRadToDeg : 0.0f;
}

void PhysicsWorld::SetAngularVelocity(BodyId id, float degreesPerSecond) {
    BodyRecord* r = impl->FindBody(id);
    if (r && std::isfinite(degreesPerSecond))
        r->body->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

float PhysicsWorld::GravityScale(BodyId id) const {
    const BodyRecord* r = impl->FindBody(id);
    return r ? r->body->GetGravityScale() : 1.0f;
}

void PhysicsWorld::SetGravityScale(BodyId id, float scale) {
    BodyRecord* r = impl->FindBody(id);
    if (r && std::isfinite(scale)) r->body->SetGravityScale(scale);
}

void PhysicsWorld::AddForce(BodyId id, Vec2 force) {
    BodyRecord* r = impl->FindBody(id);
    // Box2D clears forces after a step, so this acts for one fixed step. When a frame runs no step
    // it waits for the next; when a frame runs three, it acts in the first.
    if (r && Finite(force)) r->body->ApplyForceToCenter(ToB2(force), true);
}

void PhysicsWorld::AddForceAtPoint(BodyId id, Vec2 force, Vec2 worldPoint) {
    // Unlike AddForce, a force away from the centre of mass also turns the body.
    BodyRecord* r = impl->FindBody(id);
    if (r && Finite(force) && Finite(worldPoint))
        r->body->ApplyForce(ToB2(force), ToB2(worldPoint), true);
}

void PhysicsWorld::AddImpulse(BodyId id, Vec2 impulse) {
    BodyRecord* r = impl->FindBody(id);
    // Changes the velocity at once, so it does not depend on how many steps the frame runs.
    if (r && Finite(impulse)) r->body->ApplyLinearImpulseToCenter(ToB2(impulse), true);
}

bool PhysicsWorld::Simulated(BodyId id) const {
    const BodyRecord* r = impl->FindBody(id);
    return r && r->body->IsEnabled();
}

void PhysicsWorld::SetSimulated(BodyId id, bool simulated) {
    BodyRecord* r = impl->FindBody(id);
    // Disabling takes the shapes out of Box2D's broad phase, so queries miss them and their
    // trigger pairs end after the next step. Enabling the body again can then report new begins.
    if (r) r->body->SetEnabled(simulated);
}

bool PhysicsWorld::FixedRotation(BodyId id) const {
    const BodyRecord* r = impl->FindBody(id);
    return r && r->body->IsFixedRotation();
}

void PhysicsWorld::SetFixedRotation(BodyId id, bool fixed) {
    BodyRecord* r = impl->FindBody(id);
    if (!r) return;
    r->body->SetFixedRotation(fixed);  // resets the mass data
    impl->ApplyMass(*r);
}

float PhysicsWorld::Mass(BodyId id) const {
    const BodyRecord* r = impl->FindBody(id);
    return r ? r->body->GetMass() : 0.0f;
}

void PhysicsWorld::SetMass(BodyId id, float mass) {
    BodyRecord* r = impl->FindBody(id);
    if (!r) return;
    r->mass = std::isfinite(mass) ? std::max(0.0f, mass) : 0.0f;
    // ApplyMass does nothing for mass 0, so going back to the densities needs a direct reset.
    if (r->mass > 0.0f)
        impl->ApplyMass(*r);
    else
        r->body->ResetMassData();
}

void PhysicsWorld::SetDamping(BodyId id, float linear, float angular) {
    BodyRecord* r = impl->FindBody(id);
    if (!r) return;
    // Non-finite and negative damping both become 0.
    r->body->SetLinearDamping(std::isfinite(linear) ? std::max(0.0f, linear) : 0.0f);
    r->body->SetAngularDamping(std::isfinite(angular) ? std::max(0.0f, angular) : 0.0f);
}

std::uintptr_t PhysicsWorld::BodyUserData(BodyId id) const {
    const BodyRecord* r = impl->FindBody(id);
    return r ? r->userData : 0;
}

// --- Colliders -----------------------------------------------------------------------------

namespace {

/// Fills the record's shape from a definition and builds the fixture definition for it.
/// `circle` and `polygon` are storage the fixture definition points into.
void BuildShape(ColliderRecord& record, const ColliderDef& def, b2CircleShape& circle,
                b2PolygonShape& polygon, b2FixtureDef& fd) {
    // The record and the Box2D shape are filled from the same cleaned values, so the sweep tests
    // and the contacts agree on the geometry.
    record.shape = def.shape;
    record.center = Finite(def.offset) ? def.offset : Vec2{};
    record.angle = std::isfinite(def.angle) ? def.angle * kDegToRad : 0.0f;
    if (def.shape == ColliderShape::Circle) {
        record.radius = SanitizeSize(def.radius, "radius");
        record.halfExtents = {};
        circle.m_p = ToB2(record.center);
        circle.m_radius = record.radius;
        fd.shape = &circle;
    } else {
        record.radius = 0.0f;
        // Full sizes are cleaned before they are halved: 2 by 1 becomes half extents (1, 0.5), and
        // the smallest possible half extent is 0.0005.
        record.halfExtents = {SanitizeSize(def.size.x, "width") * 0.5f,
                              SanitizeSize(def.size.y, "height") * 0.5f};
        // Offset and turn are built into the polygon's corners, in the body's frame.
        polygon.SetAsBox(record.halfExtents.x, record.halfExtents.y, ToB2(record.center),
                         record.angle);
        fd.shape = &polygon;
    }
    fd.density = std::isfinite(def.density) ? std::max(0.0f, def.density) : 0.0f;
    fd.friction = std::isfinite(def.friction) ? std::max(0.0f, def.friction) : 0.0f;
    fd.restitution = std::isfinite(def.restitution) ? std::max(0.0f, def.restitution) : 0.0f;
}

}  // namespace

ColliderId PhysicsWorld::CreateCollider(BodyId bodyId, const ColliderDef& def) {
    BodyRecord* body = impl->FindBody(bodyId);
    // An unknown body gives id 0, which converts to false.
    if (!body) return {};
    ColliderRecord record;
    record.id = ColliderId{impl->nextCollider++};
    record.body = bodyId;
    record.userData = def.userData;
    record.layer = def.layer;
    if (def.layer < 0 || def.layer >= PhysicsLayers::kMaxLayers) {
        Log::Warning("physics: collider layer {0} is not in 0..31; using 0", def.layer);
        record.layer = 0;
    }
    // CreateFixture copies the shape, so locals are enough to hold it.
    b2CircleShape circle;
    b2PolygonShape polygon;
    b2FixtureDef fd;
    BuildShape(record, def, circle, polygon, fd);
    fd.isSensor = def.isTrigger;

    // The record goes into the table first because the fixture needs its final address; the local
    // copy is gone after this call.
    auto [it, inserted] = impl->colliders.emplace(record.id.value, record);
    assert(inserted);
    fd.userData.pointer = reinterpret_cast<std::uintptr_t>(&it->second);
    it->second.fixture = body->body->CreateFixture(&fd);
    body->colliders.push_back(record.id);
    // Adding a shape with density makes Box2D recompute the mass, which would undo a fixed one.
    impl->ApplyMass(*body);
    return record.id;
}

void PhysicsWorld::SetColliderShape(ColliderId id, const ColliderDef& def) {
    ColliderRecord* record = impl->FindCollider(id);
    if (!record) return;
    BodyRecord* body = impl->FindBody(record->body);
    if (!body) return;
    b2CircleShape circle;
    b2PolygonShape polygon;
    b2FixtureDef fd;
    // Overwrites only the shape fields; id, body, layer and user data of the record stay as they
    // are.
    BuildShape(*record, def, circle, polygon, fd);
    // The trigger flag comes from the old fixture, not from def, so it has to be read before that
    // fixture is destroyed.
    fd.isSensor = record->fixture->IsSensor();
    fd.userData.pointer = reinterpret_cast<std::uintptr_t>(record);
    // The old fixture's contacts end here; the tracker keeps the overlaps that go on.
    body->body->DestroyFixture(record->fixture);
    record->fixture = body->body->CreateFixture(&fd);
    impl->ApplyMass(*body);
}

void PhysicsWorld::DestroyCollider(ColliderId id) {
    ColliderRecord* record = impl->FindCollider(id);
    if (!record) return;
    BodyRecord* body = impl->FindBody(record->body);
    // The fixture goes before its record, since EndContact reads the record through it.
    record->fixture->GetBody()->DestroyFixture(record->fixture);
    impl->colliders.erase(id.value);
    if (!body) return;
    auto& list = body->colliders;
    list.erase(std::remove(list.begin(), list.end(), id), list.end());
    // The shapes have changed, so the fixed mass is spread over those that are left.
    impl->ApplyMass(*body);
}

bool PhysicsWorld::Contains(ColliderId id) const {
    return impl->colliders.count(id.value) != 0;
}

BodyId PhysicsWorld::ColliderBody(ColliderId id) const {
    const ColliderRecord* r = impl->FindCollider(id);
    return r ? r->body : BodyId{};
}

std::uintptr_t PhysicsWorld::ColliderUserData(ColliderId id) const {
    const ColliderRecord* r = impl->FindCollider(id);
    return r ? r->userData : 0;
}

int PhysicsWorld::ColliderLayer(ColliderId id) const {
    const ColliderRecord* r = impl->FindCollider(id);
    return r ? r->layer : 0;
}

void PhysicsWorld::SetColliderLayer(ColliderId id, int layer) {
    ColliderRecord* r = impl->FindCollider(id);
    // Leaving early for an equal layer saves a needless refilter.
    if (!r || r->layer == layer) return;
    if (layer < 0 || layer >= PhysicsLayers::kMaxLayers) {
        Log::Warning("physics: collider layer {0} is not in 0..31; unchanged", layer);
        return;
    }
    r->layer = layer;
    // Present contacts are judged again with the new layer at the next step.
    r->fixture->Refilter();
}

bool PhysicsWorld::IsTrigger(ColliderId id) const {
    const ColliderRecord* r = impl->FindCollider(id);
    return r && r->fixture->IsSensor();
}

void PhysicsWorld::SetTrigger(ColliderId id, bool trigger) {
    ColliderRecord* r = impl->FindCollider(id);
    if (r) r->fixture->SetSensor(trigger);
}

// --- Layers --------------------------------------------------------------------------------

const PhysicsLayers& PhysicsWorld::Layers() const {
    return impl->layers;
}

int PhysicsWorld::DefineLayer(std::string_view name) {
    return impl->layers.DefineLayer(name);
}

bool PhysicsWorld::SetLayerName(int layer, std::string name) {
    return impl->layers.SetLayerName(layer, std::move(name));
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    // Returns early when nothing changes, because RefilterAll goes through all colliders.
    if (impl->layers.Collide(a, b) == collide) return;
    impl->layers.SetCollision(a, b, collide);
    impl->RefilterAll();
}

// --- Simulation ----------------------------------------------------------------------------

Vec2 PhysicsWorld::Gravity() const {
    return FromB2(impl->world.GetGravity());
}

void PhysicsWorld::SetGravity(Vec2 gravity) {
    if (Finite(gravity)) impl->world.SetGravity(ToB2(gravity));
}

float PhysicsWorld::FixedTimeStep() const {
    return impl->fixedStep;
}

void PhysicsWorld::SetFixedTimeStep(float seconds) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
        Log::Warning("physics: fixed time step {0} is not positive; unchanged", seconds);
        return;
    }
    impl->fixedStep = seconds;
}

int PhysicsWorld::MaxSubSteps() const {
    return impl->maxSubSteps;
}

void PhysicsWorld::SetMaxSubSteps(int steps) {
    // At least 1, or Step would drop its time without ever simulating.
    impl->maxSubSteps = std::max(1, steps);
}

int PhysicsWorld::Step(float dt) {
    if (!(dt > 0.0f) || !std::isfinite(dt)) return 0;
    impl->accumulator += dt;
    // Frame times that are whole multiples of the step must not lose a step to rounding.
    const double step = impl->fixedStep;
    // A thousandth of a step: a sum that falls just short still counts as a full step.
    const double tolerance = step * 1e-3;
    int steps = 0;
    while (impl->accumulator + tolerance >= step) {
        // Drops the backlog so that slow frames slow the simulation down instead of piling up
        // work. With a step of 0.02 and a limit of 3, a frame of 0.1 runs 3 steps and gives up the
        // remaining 0.04.
        if (steps == impl->maxSubSteps) {
            impl->accumulator = 0.0;
            break;
        }
        // Begins not yet taken stay in front, and only those of this step are sorted.
        const std::size_t firstBegin = impl->begins.size();
        impl->world.Step(impl->fixedStep, kVelocityIterations, kPositionIterations);
        // Done right after the step, while the shapes stand where these contacts began.
        impl->OrderBegins(firstBegin);
        // Has to follow the Box2D step, which may have brought lost contacts back.
        impl->ResolvePendingEnds();
        impl->accumulator -= step;
        ++steps;
    }
    // The tolerance can leave a tiny debt: 0.01999 counts as a step of 0.02 and leaves -0.00001,
    // which is set to 0.
    impl->accumulator = std::max(0.0, impl->accumulator);
    return steps;
}

std::vector<TriggerPair> PhysicsWorld::TakeTriggerBegins() {
    std::vector<TriggerPair> out;
    // The swap leaves the world with an empty list, so a pair is handed out once.
    out.swap(impl->begins);
    return out;
}

// --- Queries -------------------------------------------------------------------------------

namespace {

/// Normalised direction and a usable distance, or nothing for a query that cannot hit.
bool PrepareCast(Vec2 origin, Vec2& direction, float& distance, const char* what) {
    // An infinite distance is allowed and is cut to the maximum below; only NaN is refused.
    if (!Finite(origin) || !Finite(direction) || std::isnan(distance)) {
        Log::Warning("physics: {0} with a non-finite origin, direction or distance", what);
        return false;
    }
    // Makes distance a length in world units, however long the caller's direction was.
    direction = direction.Normalized();
    // Without a direction there is nothing to cast along; this is no error and is not logged.
    if (direction == Vec2{}) return false;
    distance = std::clamp(distance, 0.0f, PhysicsWorld::kMaxQueryDistance);
    return true;
}

}  // namespace

std::optional<PhysicsHit> PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance,
                                                const QueryFilter& filter) const {
    if (!PrepareCast(origin, direction, distance, "ray cast")) return std::nullopt;

    // Box2D does not report a shape that the ray starts in, so those are looked up separately.
    // With the setting off, the ray passes out of them unseen.
    if (filter.startInColliders) {
        const Vec2 pad{1e-4f, 1e-4f};
        const ColliderRecord* inside = nullptr;
        for (const ColliderRecord* r : impl->Candidates(origin - pad, origin + pad, filter)) {
            // The padded box only finds candidates, and TestPoint decides. When several shapes
            // hold the origin, the one placed first wins.
            if (r->fixture->TestPoint(ToB2(origin)) && (!inside || Impl::PlacedBefore(*r, *inside)))
                inside = r;
        }
        if (inside)
            return PhysicsHit{inside->id, inside->userData, origin, -direction, origin, 0.0f, 0.0f};
    }
    // Box2D asserts on a ray without length. Coming after the test above, a ray of length 0 still
    // finds the collider it starts in.
    if (distance <= 0.0f) return std::nullopt;

    // Box2D hands over hits in no useful order, so the best one is kept here. The returned value
    // steers the cast: -1 ignores the fixture, and a fraction shortens the ray to it. A hit at 0.5
    // returns 0.50005, so a second shape at 0.5 is still reported.
    struct Closest final : b2RayCastCallback {
        const Impl* impl;
        const QueryFilter* filter;
        const ColliderRecord* record = nullptr;
        b2Vec2 point;
        b2Vec2 normal;
        float fraction = 1.0f;
        float ReportFixture(b2Fixture* fixture, const b2Vec2& p, const b2Vec2& n,
                            float f) override {
            if (!impl->Accepts(fixture, *filter)) return -1.0f;  // look through it
            const ColliderRecord* r = &RecordOf(fixture);
            // Equal fractions (a ray through a shared edge) go to the collider placed first.
            const bool nearer =
                !record || f < fraction || (f == fraction && Impl::PlacedBefore(*r, *record));
            if (nearer) {
                record = r;
                point = p;
                normal = n;
                fraction = f;
            }
            // Box2D rounds the test of a shape against the clip, so a shape at the very same
            // fraction could be skipped or seen depending on the tree's order: clip a little
            // beyond the nearest hit and let the comparison above decide.
            return std::min(1.0f, fraction + kRayClipMargin * std::max(fraction, 1e-3f));
        }
    } closest;
    closest.impl = impl.get();
    closest.filter = &filter;
    impl->world.RayCast(&closest, ToB2(origin), ToB2(origin + direction * distance));
    if (!closest.record) return std::nullopt;
    Vec2 point = FromB2(closest.point);
    return PhysicsHit{
        closest.record->id, closest.record->userData,   point, FromB2(closest.normal), point,
        closest.fraction,   closest.fraction * distance};
}

std::vector<PhysicsHit> PhysicsWorld::CircleCastAll(Vec2 origin, float radius, Vec2 direction,
                                                    float distance,
                                                    const QueryFilter& filter) const {
    std::vector<PhysicsHit> hits;
    if (!PrepareCast(origin, direction, distance, "circle cast")) return hits;
    // Radius 0 is allowed and sweeps a point.
    if (!std::isfinite(radius) || radius < 0.0f) {
        Log::Warning("physics: circle cast with radius {0}", radius);
        return hits;
    }
    const Vec2 motion = direction * distance;
    const Vec2 end = origin + motion;
    // Box around the whole sweep: from (0, 0) by (3, -4) with radius 1 it spans (-1, -5) to (4,
    // 1).
    const Vec2 lower{std::min(origin.x, end.x) - radius, std::min(origin.y, end.y) - radius};
    const Vec2 upper{std::max(origin.x, end.x) + radius, std::max(origin.y, end.y) + radius};
    for (const ColliderRecord* r : impl->Candidates(lower, upper, filter)) {
        Impl::WorldShape s = Impl::ShapeInWorld(*r);
        // Candidates are picked by loose bounds, so the exact sweep may still find no hit.
        std::optional<sweep::SweepHit> hit =
            s.shape == ColliderShape::Circle
                ? sweep::SweepCircleCircle(origin, motion, radius, s.center, s.radius)
                : sweep::SweepCircleBox(origin, motion, radius, s.box);
        if (!hit) continue;
        // hit->t is the share of the motion done at contact, which gives both the circle's centre
        // and the distance.
        hits.push_back({r->id, r->userData, hit->point, hit->normal, origin + motion * hit->t,
                        hit->t, hit->t * distance});
    }
    const Impl& world = *impl;
    // Nearest first; hits at the same fraction go by place.
    std::sort(hits.begin(), hits.end(), [&world](const PhysicsHit& a, const PhysicsHit& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction
                                        : world.PlacedBefore(a.collider, b.collider);
    });
    return hits;
}

std::vector<ColliderId> PhysicsWorld::OverlapCircleAll(Vec2 center, float radius,
                                                       const QueryFilter& filter) const {
    std::vector<ColliderId> found;
    if (!Finite(center) || !std::isfinite(radius) || radius < 0.0f) {
        Log::Warning("physics: overlap circle with a non-finite centre or a bad radius");
        return found;
    }
    const Vec2 pad{radius, radius};
    for (const ColliderRecord* r : impl->Candidates(center - pad, center + pad, filter)) {
        Impl::WorldShape s = Impl::ShapeInWorld(*r);
        // Bounds that touch are not proof, so the exact test on the real shape decides.
        bool overlaps = s.shape == ColliderShape::Circle
                            ? sweep::CircleOverlapsCircle(center, radius, s.center, s.radius)
                            : sweep::CircleOverlapsBox(center, radius, s.box);
        if (overlaps) found.push_back(r->id);
    }
    const Impl& world = *impl;
    // Sorted by place alone, so the first entry is not the one nearest to the centre.
    std::sort(found.begin(), found.end(),
              [&world](ColliderId a, ColliderId b) { return world.PlacedBefore(a, b); });
    return found;
}

}  // namespace engine
