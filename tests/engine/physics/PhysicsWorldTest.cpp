// The physics world on its own: queries against layer masks, trigger contact begins, layer
// filtering, body types and the fixed step.

#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

// Runs small scenes through a PhysicsWorld and compares its answers with distances, normals and
// counts worked out by hand. The fixture defines named layers and offers helpers that each put one
// collider on its own body, so a test reads as a list of places and sizes. Query tests build a
// scene and ask at once, without stepping. Contact tests follow a fixed order: change the world,
// call Step, then read the trigger begins, which pile up between reads. The remaining tests cover
// gravity, forces, the split of frame time into fixed steps, and malformed sizes or directions.
constexpr float kEps = 1e-3f;

// Designated initialisers would trip -Wmissing-field-initializers; these read as well.
BodyDef Body(BodyType type, Vec2 position = {}, float angle = 0.0f) {
    BodyDef def;
    def.type = type;
    def.position = position;
    // Degrees, not radians: a box built with 45.0f is expected to show a face normal of (-0.7071,
    // 0.7071).
    def.angle = angle;
    return def;
}

// Narrows the layers and leaves the other fields at their defaults, so triggers and shapes around
// the start point still count as hits.
QueryFilter Only(LayerMask mask) {
    QueryFilter filter;
    filter.mask = mask;
    return filter;
}

QueryFilter WithoutTriggers() {
    QueryFilter filter;
    filter.hitTriggers = false;
    return filter;
}

// With startInColliders off, a shape that already contains the start point is skipped altogether,
// and the query goes on to what lies behind it.
QueryFilter NotStartingInside() {
    QueryFilter filter;
    filter.startInColliders = false;
    return filter;
}

// googletest builds a new fixture for each TEST_F, so bodies, layers, pending trigger begins and
// leftover step time never pass from one test to the next.
class PhysicsWorldTest : public ::testing::Test {
protected:
    PhysicsWorldTest() {
        // The returned indices are kept because the helpers and LayerMask::Of take numbers, while
        // GetMask looks the same layers up by name. Tests that don't care about layers use 0.
        enviro = world.DefineLayer("Enviro");
        bubble = world.DefineLayer("Bubble");
        destroyed = world.DefineLayer("DestroyedBubble");
    }

    // Returns the collider and not the body. A test that has to remove the body gets it back
    // through world.ColliderBody.
    ColliderId Circle(Vec2 at, float radius, int layer, bool trigger = false,
                      BodyType type = BodyType::Static) {
        BodyId body = world.CreateBody(Body(type, at));
        ColliderDef def;
        def.radius = radius;
        def.layer = layer;
        def.isTrigger = trigger;
        return world.CreateCollider(body, def);
    }

    // The size is the full width and height, not half extents: a box 1 wide at x = 5 has its near
    // face at 4.5.
    ColliderId Box(Vec2 at, Vec2 size, int layer, float angle = 0.0f, bool trigger = false) {
        BodyId body = world.CreateBody(Body(BodyType::Static, at, angle));
        ColliderDef def;
        def.shape = ColliderShape::Box;
        def.size = size;
        def.layer = layer;
        def.isTrigger = trigger;
        return world.CreateCollider(body, def);
    }

    /// A dynamic circle that ignores gravity, moved by hand.
    std::pair<BodyId, ColliderId> Mover(Vec2 at, int layer = 0) {
        BodyDef bd = Body(BodyType::Dynamic, at);
        // Without this the mover would drift down during the steps, and overlaps would start or
        // end by falling and not by the SetTransform calls under test.
        bd.gravityScale = 0.0f;
        BodyId body = world.CreateBody(bd);
        ColliderDef def;
        def.radius = 0.5f;
        def.layer = layer;
        return {body, world.CreateCollider(body, def)};
    }

    // Counts the begins of one pair in either order, since which collider is reported as a and
    // which as b is left open. Reading takes the pending list: tests call this twice and expect an
    // old begin not to show up again, so a call also clears the ground for the next count.
    int BeginsBetween(ColliderId a, ColliderId b) {
        int count = 0;
        for (const TriggerPair& p : world.TakeTriggerBegins()) {
            if ((p.a == a && p.b == b) || (p.a == b && p.b == a)) ++count;
        }
        return count;
    }

    PhysicsWorld world;
    int enviro = -1;
    int bubble = -1;
    int destroyed = -1;
};

TEST_F(PhysicsWorldTest, RaycastReturnsTheFirstColliderOfTheMask) {
    ColliderId nearEnviro = Circle({3, 0}, 0.5f, enviro);
    ColliderId farBubble = Circle({6, 0}, 0.5f, bubble);
    ColliderId fallen = Circle({4.5f, 0}, 0.5f, destroyed);
    struct Case {
        // The ray runs along +x from the origin, so each distance is the circle's centre minus its
        // radius, for example 3 - 0.5 = 2.5, and is also the x of the hit point.
        LayerMask mask;
        ColliderId expected;
        float distance;
    };
    const Case cases[] = {
        {LayerMask::All(), nearEnviro, 2.5f},
        {world.Layers().GetMask({"Enviro", "Bubble"}), nearEnviro, 2.5f},
        {world.Layers().GetMask({"Bubble"}), farBubble, 5.5f},
        {world.Layers().GetMask({"Bubble", "DestroyedBubble"}), fallen, 4.0f},
        {LayerMask::None(), ColliderId{}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask.bits);
        auto hit = world.Raycast({0, 0}, {1, 0}, 100.0f, Only(c.mask));
        // A default ColliderId converts to false, so the row with the empty mask expects no hit.
        // The continue below then ends that case before hit is dereferenced.
        ASSERT_EQ(hit.has_value(), static_cast<bool>(c.expected));
        if (!hit) continue;
        EXPECT_EQ(hit->collider, c.expected);
        EXPECT_NEAR(hit->distance, c.distance, kEps);
        EXPECT_NEAR(hit->point.x, c.distance, kEps);
        // The fraction is the distance over the ray's length of 100, so 2.5 becomes 0.025. Values
        // this small need a tighter tolerance than kEps.
        EXPECT_NEAR(hit->fraction, c.distance / 100.0f, 1e-5f);
    }
}

TEST_F(PhysicsWorldTest, RaycastStopsAtItsDistance) {
    Circle({6, 0}, 0.5f, bubble);
    // The circle's near edge is at 6 - 0.5 = 5.5, so a ray of length 5 falls short and one of
    // length 6 reaches it.
    EXPECT_FALSE(world.Raycast({0, 0}, {1, 0}, 5.0f).has_value());
    EXPECT_TRUE(world.Raycast({0, 0}, {1, 0}, 6.0f).has_value());
    // Direction length does not scale the distance.
    EXPECT_FALSE(world.Raycast({0, 0}, {10, 0}, 5.0f).has_value());
    // A zero direction can't be normalised; the query must answer with no hit and not with NaN
    // values.
    EXPECT_FALSE(world.Raycast({0, 0}, {0, 0}, 100.0f).has_value());
}

TEST_F(PhysicsWorldTest, RaycastReportsTheWallNormal) {
    // A box of walls around the origin, like the play field's sides and ceiling.
    ColliderId right = Box({5, 0}, {1, 20}, enviro);
    ColliderId left = Box({-5, 0}, {1, 20}, enviro);
    ColliderId top = Box({0, 8}, {20, 1}, enviro);
    // Turned by 45 degrees, the upper face has the normal (-s, s) and lies 0.5 from the centre
    // along it. Straight above the centre that is 0.5 / s = 0.7071 up, so the downward ray lands
    // at y = -5.2929.
    ColliderId tilted = Box({0, -6}, {4, 1}, enviro, 45.0f);
    struct Case {
        Vec2 direction;
        ColliderId wall;
        Vec2 normal;
        Vec2 point;
    };
    const float s = std::sqrt(0.5f);
    // The directions aren't unit vectors. For (-1, 0.5) the ray meets the left wall's face at x =
    // -4.5 after 4.5 times the direction, which gives y = 2.25.
    const Case cases[] = {
        {{1, 1}, right, {-1, 0}, {4.5f, 4.5f}},
        {{-1, 0.5f}, left, {1, 0}, {-4.5f, 2.25f}},
        {{0, 1}, top, {0, -1}, {0, 7.5f}},
        {{0, -1}, tilted, {-s, s}, {0, -6 + 0.5f / s}},
    };
    for (const Case& c : cases) {
        auto hit = world.Raycast({0, 0}, c.direction, 100.0f);
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->collider, c.wall);
        EXPECT_NEAR(hit->normal.x, c.normal.x, kEps);
        EXPECT_NEAR(hit->normal.y, c.normal.y, kEps);
        EXPECT_NEAR(hit->point.x, c.point.x, kEps);
        EXPECT_NEAR(hit->point.y, c.point.y, kEps);
    }
}

TEST_F(PhysicsWorldTest, RaycastSeesTriggersOnlyWhenAsked) {
    ColliderId trigger = Circle({2, 0}, 0.5f, 0, true);
    ColliderId solid = Circle({5, 0}, 0.5f, 0);
    EXPECT_EQ(world.Raycast({0, 0}, {1, 0}, 10.0f)->collider, trigger);
    EXPECT_EQ(world.Raycast({0, 0}, {1, 0}, 10.0f, WithoutTriggers())->collider, solid);
}

TEST_F(PhysicsWorldTest, RaycastStartingInsideAShape) {
    ColliderId around = Box({0, 0}, {2, 2}, enviro);
    ColliderId beyond = Circle({5, 0}, 0.5f, bubble);
    // Starting inside counts as a hit at distance 0. No surface was crossed, so the point is the
    // start itself and the normal is the reversed ray direction.
    auto inside = world.Raycast({0.2f, 0.1f}, {1, 0}, 10.0f);
    ASSERT_TRUE(inside.has_value());
    EXPECT_EQ(inside->collider, around);
    EXPECT_FLOAT_EQ(inside->distance, 0.0f);
    EXPECT_EQ(inside->point, Vec2(0.2f, 0.1f));
    EXPECT_EQ(inside->normal, Vec2(-1, 0));

    // Leaving the box must not count as a hit either: the ray passes its far face at x = 1 and
    // goes on to the circle.
    auto through = world.Raycast({0.2f, 0.1f}, {1, 0}, 10.0f, NotStartingInside());
    ASSERT_TRUE(through.has_value());
    EXPECT_EQ(through->collider, beyond);

    // A shape outside the mask is not "started in".
    auto masked = world.Raycast({0.2f, 0}, {1, 0}, 10.0f, Only(LayerMask::Of(bubble)));
    ASSERT_TRUE(masked.has_value());
    EXPECT_EQ(masked->collider, beyond);
}

TEST_F(PhysicsWorldTest, QueryAcceptTestCanRejectColliders) {
    ColliderId first = Circle({2, 0}, 0.5f, 0);
    ColliderId second = Circle({4, 0}, 0.5f, 0);
    QueryFilter filter;
    // A rejected collider is passed through and doesn't block the query, so both the ray and the
    // cast carry on to the second circle. The other argument plays no part here.
    filter.accept = [&](ColliderId id, std::uintptr_t) { return id != first; };
    EXPECT_EQ(world.Raycast({0, 0}, {1, 0}, 10.0f, filter)->collider, second);
    auto hits = world.CircleCastAll({0, 0}, 0.2f, {1, 0}, 10.0f, filter);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider, second);
}

TEST_F(PhysicsWorldTest, CircleCastReturnsEveryColliderAlongThePathInOrder) {
    // Bubbles of radius 0.5 along and around the x axis; the cast circle has radius 0.4.
    ColliderId start = Circle({0.6f, 0.3f}, 0.5f, bubble);  // overlapping at the start
    ColliderId far = Circle({8, 0}, 0.5f, bubble);
    ColliderId grazed = Circle({4, 0.85f}, 0.5f, bubble);  // 0.85 < 0.9: touched sideways
    ColliderId near = Circle({3, 0}, 0.5f, bubble);
    Circle({5, 1.0f}, 0.5f, bubble);  // 1.0 > 0.9: missed
    Circle({20, 0}, 0.5f, bubble);    // beyond the distance
    Circle({6, 0}, 0.5f, destroyed);  // outside the mask
    // The face is at 10 - 0.5 = 9.5, and the cast circle stops one radius short of it, at 9.1.
    ColliderId wall = Box({10, 0}, {1, 4}, bubble);

    auto hits = world.CircleCastAll({0, 0}, 0.4f, {1, 0}, 12.0f, Only(LayerMask::Of(bubble)));
    ASSERT_EQ(hits.size(), 5u);
    const ColliderId order[] = {start, near, grazed, far, wall};
    // Two circles touch when their centres are 0.5 + 0.4 = 0.9 apart. For the grazed one, 0.85 of
    // that is sideways, which leaves sqrt(0.81 - 0.7225) = 0.296 along the path and a distance of
    // 3.704.
    const float reach = 0.9f;
    const float distances[] = {0.0f, 3.0f - reach, 4.0f - std::sqrt(reach * reach - 0.85f * 0.85f),
                               8.0f - reach, 9.5f - 0.4f};
    for (std::size_t i = 0; i < hits.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(hits[i].collider, order[i]);
        EXPECT_NEAR(hits[i].distance, distances[i], kEps);
        EXPECT_NEAR(hits[i].fraction, distances[i] / 12.0f, 1e-4f);
        // The centroid is the centre of the cast circle at contact, not of the shape it hit, so
        // from the origin its x equals the distance.
        EXPECT_NEAR(hits[i].centroid.x, distances[i], kEps);
    }
    // Contact points lie on the hit shapes, normals point back at the caster.
    EXPECT_NEAR(hits[1].point.x, 2.5f, kEps);
    EXPECT_NEAR(hits[1].normal.x, -1.0f, kEps);
    EXPECT_NEAR(hits[4].point.x, 9.5f, kEps);
    EXPECT_NEAR(hits[4].normal.x, -1.0f, kEps);
}

TEST_F(PhysicsWorldTest, CircleCastAgainstBoxCornersAndFaces) {
    // A unit box rotated by 0 or 45 degrees at (5, y); a circle of radius 0.5 cast along +x.
    struct Case {
        const char* name;
        float boxY;
        float angle;
        bool hits;
        float distance;
    };
    // In the corner row the box's lower left corner is at (4.5, 0.3), and the circle touches it
    // sqrt(0.25 - 0.09) = 0.4 earlier, at 4.1. One row further the corner is 0.51 above the path,
    // just over the radius. For the diamond edge, the 45 degree slope crosses y = 0 at 5 - 0.1071
    // = 4.8929, and the circle's centre stops 0.5 * sqrt(2) before that, at 4.1858.
    const float diag = std::sqrt(0.5f);  // half diagonal of the unit box
    const Case cases[] = {
        {"face", 0.3f, 0.0f, true, 4.0f},
        {"corner", 0.8f, 0.0f, true, 4.5f - std::sqrt(0.25f - 0.09f)},
        {"past the corner", 1.01f, 0.0f, false, 0.0f},
        {"diamond tip", 0.0f, 45.0f, true, 5.0f - diag - 0.5f},
        {"diamond edge", 0.6f, 45.0f, true, 5.0f - (diag - 0.6f) - 0.5f * std::sqrt(2.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A world of its own per case keeps the boxes of earlier rows out of the path. The box's
        // size stays at its default, which the expected distances take as 1 by 1.
        PhysicsWorld w;
        BodyId body = w.CreateBody(Body(BodyType::Static, {5, c.boxY}, c.angle));
        ColliderDef def;
        def.shape = ColliderShape::Box;
        w.CreateCollider(body, def);
        auto hits = w.CircleCastAll({0, 0}, 0.5f, {1, 0}, 10.0f);
        ASSERT_EQ(!hits.empty(), c.hits);
        if (hits.empty()) continue;
        EXPECT_NEAR(hits[0].distance, c.distance, kEps);
        // The contact point is at the cast radius from the circle's centre at contact.
        EXPECT_NEAR(Vec2::Distance(hits[0].point, hits[0].centroid), 0.5f, kEps);
    }
}

TEST_F(PhysicsWorldTest, OverlapCircleFindsTouchingShapesOnly) {
    ColliderId a = Circle({1, 0}, 0.5f, bubble);
    // The lower face is at y = 1.5, within the radius of 1.6 although the centre is not. The
    // circle at x = 3 begins at 2.5 and stays out.
    ColliderId wall = Box({0, 2}, {4, 1}, enviro);
    Circle({3, 0}, 0.5f, bubble);
    ColliderId c = Circle({-1.2f, 0}, 0.5f, destroyed);
    auto all = world.OverlapCircleAll({0, 0}, 1.6f);
    // The result is sorted by position, here x = -1.2, 0 and 1, and not by the order of creation,
    // so callers get a repeatable list.
    EXPECT_EQ(all, (std::vector<ColliderId>{c, wall, a})) << "in place order, left to right";
    auto masked = world.OverlapCircleAll({0, 0}, 1.6f, Only(LayerMask::Of(bubble)));
    EXPECT_EQ(masked, (std::vector<ColliderId>{a}));
}

// Two bubbles side by side, touching on the y axis: a ray up the axis grazes both at once, and a
// circle cast from between them starts inside both. The answers follow the places, never the
// order the shapes were made in.
TEST(PhysicsWorldTies, GoToThePlaceOrderWhateverTheCreationOrder) {
    for (bool leftFirst : {true, false}) {
        SCOPED_TRACE(leftFirst ? "left created first" : "right created first");
        PhysicsWorld world;
        ColliderDef def;
        def.radius = 0.5f;
        auto make = [&](float x) {
            return world.CreateCollider(world.CreateBody(Body(BodyType::Static, {x, 3})), def);
        };
        ColliderId left, right;
        if (leftFirst) {
            left = make(-0.5f);
            right = make(0.5f);
        } else {
            right = make(0.5f);
            left = make(-0.5f);
        }
        // The ray is tangent to both circles at (0, 3), so the distances tie at 3 and the position
        // has to decide.
        auto ray = world.Raycast({0, 0}, {0, 1}, 10.0f);
        ASSERT_TRUE(ray.has_value());
        EXPECT_EQ(ray->collider, left);
        // Both circles overlap the cast circle before it moves, so both distances are 0 and again
        // only the position can order them.
        auto cast = world.CircleCastAll({0, 3}, 0.1f, {0, 1}, 0.01f);
        ASSERT_EQ(cast.size(), 2u);
        EXPECT_EQ(cast[0].collider, left);
        EXPECT_EQ(cast[1].collider, right);
        EXPECT_EQ(world.OverlapCircleAll({0, 3}, 0.1f), (std::vector<ColliderId>{left, right}));
    }
}

TEST_F(PhysicsWorldTest, TriggerContactBeginsOncePerOverlap) {
    ColliderId area = Circle({0, 0}, 1.0f, 0, true);
    auto [body, mover] = Mover({5, 0});

    // The radii add up to 1.5, so a mover at x = 5 is clear of the area. Later moves to 0.5 and
    // -0.5 put it inside.
    world.Step(0.1f);
    EXPECT_EQ(BeginsBetween(area, mover), 0);

    world.SetTransform(body, {0.5f, 0}, 0);
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(BeginsBetween(area, mover), 1);
    for (int i = 0; i < 30; ++i) world.Step(1.0f / 60.0f);
    EXPECT_EQ(BeginsBetween(area, mover), 0) << "no repeat while overlapping";

    // Moving out needs a step of its own. If the mover went straight to the other side, no step
    // would see the two apart and there would be no second begin.
    world.SetTransform(body, {5, 0}, 0);
    world.Step(0.1f);
    EXPECT_EQ(BeginsBetween(area, mover), 0);
    world.SetTransform(body, {-0.5f, 0}, 0);
    world.Step(0.1f);
    EXPECT_EQ(BeginsBetween(area, mover), 1) << "again after separating";
}

TEST_F(PhysicsWorldTest, BodyTypeChangesDoNotRestartAnOverlap) {
    ColliderId area = Circle({0, 0}, 1.0f, 0, true);
    auto [body, mover] = Mover({0.5f, 0});
    world.Step(0.1f);
    ASSERT_EQ(BeginsBetween(area, mover), 1);

    // The overlap has to be remembered while the body is kinematic. If it were dropped with the
    // contact, switching back to dynamic would report a begin for a mover that never left.
    world.SetBodyType(body, BodyType::Kinematic);
    world.Step(0.1f);
    world.SetBodyType(body, BodyType::Dynamic);
    world.Step(0.1f);
    EXPECT_EQ(BeginsBetween(area, mover), 0);

    // Leaving while kinematic (no contact at all then) still counts as leaving.
    world.SetBodyType(body, BodyType::Kinematic);
    world.SetTransform(body, {5, 0}, 0);
    world.Step(0.1f);
    // The way back must begin anew, so the remembered overlap has to be checked against the real
    // positions and not just held until the body is dynamic again.
    world.SetBodyType(body, BodyType::Dynamic);
    world.SetTransform(body, {0.5f, 0}, 0);
    world.Step(0.1f);
    EXPECT_EQ(BeginsBetween(area, mover), 1);
}

TEST_F(PhysicsWorldTest, ReshapingKeepsOverlapsAndFindsNewOnes) {
    ColliderId area = Circle({0, 0}, 1.0f, 0, true);
    auto [body, mover] = Mover({1.2f, 0});
    // At 2.5 it is beyond the first reach of 1.0 + 0.5 = 1.5, but within 2.5 + 0.5 = 3.0 once the
    // area has grown. The movers are 1.3 apart and so don't touch each other.
    auto [farBody, farMover] = Mover({2.5f, 0});
    world.Step(0.1f);
    ASSERT_EQ(BeginsBetween(area, mover), 1);

    // Sets nothing but the radius. The check further down that the area is still a trigger shows
    // that reshaping doesn't take that flag from this definition.
    ColliderDef bigger;
    bigger.radius = 2.5f;
    world.SetColliderShape(area, bigger);
    world.Step(0.1f);
    auto begins = world.TakeTriggerBegins();
    ASSERT_EQ(begins.size(), 1u) << "only the newly reached collider begins";
    EXPECT_TRUE(begins[0].a == farMover || begins[0].b == farMover);
    EXPECT_TRUE(world.IsTrigger(area));
    EXPECT_EQ(world.Raycast({5, 0}, {-1, 0}, 10.0f, WithoutTriggers())->collider, farMover);
}

TEST_F(PhysicsWorldTest, RemovedOrDisabledCollidersBeginAgainWhenBack) {
    ColliderId area = Circle({0, 0}, 1.0f, 0, true);
    auto [body, mover] = Mover({0.5f, 0});
    world.Step(0.1f);
    ASSERT_EQ(BeginsBetween(area, mover), 1);

    // Unlike a change of body type, switching simulation off ends the overlap, so switching it on
    // again in the same place counts as a new begin.
    world.SetSimulated(body, false);
    world.Step(0.1f);
    world.SetSimulated(body, true);
    world.Step(0.1f);
    EXPECT_EQ(BeginsBetween(area, mover), 1);

    world.DestroyBody(body);
    world.Step(0.1f);
    // The new mover stands where the destroyed one stood. An overlap left over from the old
    // collider must not swallow its begin.
    auto [body2, mover2] = Mover({0.5f, 0});
    world.Step(0.1f);
    EXPECT_EQ(BeginsBetween(area, mover2), 1);
}

TEST_F(PhysicsWorldTest, CollisionMatrixFiltersTriggers) {
    // Set once for the pair in one order; the first two cases check that it holds whichever layer
    // the trigger is on.
    world.SetLayerCollision(bubble, enviro, false);
    struct Case {
        int areaLayer;
        int moverLayer;
        bool begins;
    };
    const Case cases[] = {
        {enviro, bubble, false},
        {bubble, enviro, false},
        {enviro, destroyed, true},
        {bubble, bubble, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.areaLayer << " vs " << c.moverLayer);
        ColliderId area = Circle({0, 0}, 1.0f, c.areaLayer, true);
        auto [body, mover] = Mover({0.5f, 0}, c.moverLayer);
        world.Step(0.1f);
        EXPECT_EQ(BeginsBetween(area, mover), c.begins ? 1 : 0);
        // The cases share one world and use the same places, so both bodies must go before the
        // next row. Otherwise two solid movers would sit on top of each other.
        world.DestroyBody(body);
        world.DestroyBody(world.ColliderBody(area));
    }
}

TEST_F(PhysicsWorldTest, LayerChangesRefilterContactsAndQueries) {
    world.SetLayerCollision(bubble, enviro, false);
    ColliderId area = Circle({0, 0}, 1.0f, enviro, true);
    auto [body, mover] = Mover({0.5f, 0}, bubble);
    world.Step(0.1f);
    EXPECT_EQ(BeginsBetween(area, mover), 0);
    auto ray = world.Raycast({0.5f, 5}, {0, -1}, 10.0f, Only(LayerMask::Of(bubble)));
    ASSERT_TRUE(ray.has_value());
    EXPECT_EQ(ray->collider, mover);

    world.SetColliderLayer(mover, destroyed);
    world.Step(0.1f);
    EXPECT_EQ(BeginsBetween(area, mover), 1);
    EXPECT_FALSE(world.Raycast({0.5f, 5}, {0, -1}, 10.0f, Only(LayerMask::Of(bubble))));

    // Back to a filtered layer ends the contact; allowing the pair again begins it anew.
    world.SetColliderLayer(mover, bubble);
    world.Step(0.1f);
    // The begins are read once after both steps, so a count of 1 also shows that the step on the
    // filtered layer added none.
    world.SetLayerCollision(bubble, enviro, true);
    world.Step(0.1f);
    EXPECT_EQ(BeginsBetween(area, mover), 1);
}

TEST_F(PhysicsWorldTest, KinematicBodyFallsOnceDynamicUnderItsGravityScale) {
    for (float scale : {0.0f, 1.0f, 4.0f}) {
        SCOPED_TRACE(scale);
        BodyId body = world.CreateBody(Body(BodyType::Kinematic, {0, 10}));
        world.CreateCollider(body, {});
        // Set while the body is still kinematic, the scale has no effect yet but must be kept for
        // the switch to dynamic.
        world.SetGravityScale(body, scale);
        world.Step(0.5f);
        EXPECT_EQ(world.Position(body), Vec2(0, 10)) << "kinematic bodies ignore gravity";

        world.SetBodyType(body, BodyType::Dynamic);
        const int steps = world.Step(0.5f);
        ASSERT_EQ(steps, 8);  // capped: 0.5 s would be 30 steps
        // Eight steps of 1/60 s make t = 0.1333, so a scale of 4 gives a speed of -9.81 * 4 *
        // 0.1333 = -5.232.
        const float t = steps * world.FixedTimeStep();
        EXPECT_NEAR(world.LinearVelocity(body).y, -9.81f * scale * t, 1e-3f);
        // Reads as (y < 10) == (scale > 0): the body must fall with a positive scale and stay put
        // with a scale of 0.
        EXPECT_EQ(world.Position(body).y<10.0f, scale> 0.0f);

        world.SetBodyType(body, BodyType::Kinematic);
        EXPECT_EQ(world.LinearVelocity(body), Vec2(0, 0)) << "a kinematic body is held";
        world.DestroyBody(body);
    }
}

TEST_F(PhysicsWorldTest, ForceActsForOneFixedStepOnTheBodyMass) {
    world.SetGravity({0, 0});
    BodyDef def = Body(BodyType::Dynamic);
    def.mass = 2.0f;
    BodyId body = world.CreateBody(def);
    world.CreateCollider(body, {});
    // The mass comes from the body definition; attaching a collider must not recompute it from the
    // shape.
    EXPECT_FLOAT_EQ(world.Mass(body), 2.0f);
    world.AddForce(body, {0, 400});
    // Covers several fixed steps, yet the force counts in one of them: 400 / 2 / 60 = 3.333.
    // Applied in every step, it would give several times that.
    world.Step(0.1f);
    EXPECT_NEAR(world.LinearVelocity(body).y, 400.0f / 2.0f * world.FixedTimeStep(), 1e-3f);

    // An impulse changes the velocity at once, by 4 / 2 = 2, with no Step in between.
    world.AddImpulse(body, {4, 0});
    EXPECT_NEAR(world.LinearVelocity(body).x, 2.0f, 1e-4f);
}

TEST_F(PhysicsWorldTest, StepRunsWholeFixedStepsAndCarriesTheRest) {
    // Half a fixed step is too little to run, but it is carried over and completes one step with
    // the next half.
    EXPECT_EQ(world.Step(1.0f / 120.0f), 0);
    EXPECT_EQ(world.Step(1.0f / 120.0f), 1);
    int total = 0;
    for (int i = 0; i < 600; ++i) total += world.Step(1.0f / 60.0f);
    EXPECT_EQ(total, 600) << "frames of exactly one step never skip one";
    // Time beyond the cap is thrown away. If it were kept, the half step that follows would run
    // more steps and one long frame would slow down those after it.
    EXPECT_EQ(world.Step(5.0f), world.MaxSubSteps());
    EXPECT_EQ(world.Step(1.0f / 120.0f), 0) << "a dropped backlog does not come back";
    EXPECT_EQ(world.Step(0.0f), 0);
    EXPECT_EQ(world.Step(-1.0f), 0);
}

TEST_F(PhysicsWorldTest, BadShapeSizesAreClampedNotFatal) {
    BodyId body = world.CreateBody(Body(BodyType::Dynamic));
    ColliderDef def;
    def.radius = -1.0f;
    ColliderId c = world.CreateCollider(body, def);
    def.shape = ColliderShape::Box;
    // The negative radius is still set, so this definition has no usable size at all. The body
    // must keep a finite position with both colliders attached.
    def.size = {NAN, 0.0f};
    world.CreateCollider(body, def);
    world.Step(0.1f);
    EXPECT_TRUE(world.Contains(c));
    EXPECT_TRUE(std::isfinite(world.Position(body).y));
    EXPECT_FALSE(world.Raycast({0, 0}, {NAN, 1}, 10.0f).has_value());
}

}  // namespace
}  // namespace engine
