// The physics system inside a running scene: bodies follow and drive transforms, triggers reach
// components with the other collider, layers and activation are honoured by contacts and queries.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Host.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {

/// Notes every trigger contact it hears as "<other object's name>:<other's tag>"; may act on it.
class TriggerProbe : public Component {
public:
    // Only a reference to the list is kept, so the list must live for as long as frames run with
    // this component.
    explicit TriggerProbe(std::vector<std::string>& heard) : heard(heard) {}
    void OnTriggerEnter2D(Collider2D& other) override {
        heard.push_back(other.GetGameObject().Name() + ":" + other.GetGameObject().Tag());
        // The contact is noted before the handler runs, so it is logged whatever the handler does
        // to the other object. Calling an empty std::function would throw, hence the test.
        if (onEnter) onEnter(other);
    }
    std::vector<std::string>& heard;
    std::function<void(Collider2D&)> onEnter;
};

class PhysicsSceneTest : public ::testing::Test {
protected:
    PhysicsSceneTest() {
        enviro = physics.DefineLayer("Enviro");
        bubbleLayer = physics.DefineLayer("Bubble");
        fallenLayer = physics.DefineLayer("DestroyedBubble");
    }

    GameObject& Object(const std::string& name, Vec2 at, const std::string& tag, int layer,
                       Transform* parent = nullptr) {
        GameObject& o = scene.CreateObject(name, parent);
        o.GetTransform().SetPosition(Vec3(at));
        o.SetTag(tag);
        o.SetLayer(layer);
        return o;
    }

    /// A field bubble: kinematic body, circle collider of radius 0.4, in layer "Bubble".
    GameObject& Bubble(const std::string& name, Vec2 at) {
        GameObject& o = Object(name, at, "Bubble", bubbleLayer);
        o.AddComponent<Rigidbody2D>(BodyType::Kinematic);
        o.AddComponent<CircleCollider2D>(0.4f);
        return o;
    }

    /// The catching area at the bottom: a static trigger box without a body.
    GameObject& Collector(Vec2 at) {
        GameObject& o = Object("collector", at, "Untagged", 0);
        // The box is 20 wide and 1 high, so its top lies 0.5 above the given point. For a
        // collector at y = -5 that is -4.5, and a bubble of radius 0.4 touches it once its centre
        // falls to -4.1.
        o.AddComponent<BoxCollider2D>(Vec2{20, 1}).SetIsTrigger(true);
        collectorHeard = &o.AddComponent<TriggerProbe>(collectorLog);
        return o;
    }

    /// What the falling code of a bubble does when it lets go of the field.
    static void Drop(GameObject& bubble, int layer) {
        // The tag stays as it was and only the layer changes, so a dropped bubble is still heard
        // as "Bubble" although it collides and is queried as a member of another layer.
        auto* rb = bubble.GetComponent<Rigidbody2D>();
        rb->SetGravityScale(4.0f);
        rb->SetBodyType(BodyType::Dynamic);
        bubble.SetLayer(layer);
    }

    void Frames(int count) { host.RunFrames(count); }

    // Members are initialised in the order of their declaration: the scene comes from the host and
    // the physics system from the scene, so these three must stay in this order. The constructor
    // body then defines layers on the finished system.
    Host host;
    Scene& scene = host.GetScene();
    PhysicsSystem& physics = scene.AddSystem<PhysicsSystem>();
    int enviro = -1;
    int bubbleLayer = -1;
    int fallenLayer = -1;
    std::vector<std::string> collectorLog;
    TriggerProbe* collectorHeard = nullptr;
};

TEST_F(PhysicsSceneTest, FallingBubbleIsCaughtOnceWithItsTag) {
    Collector({0, -5});
    GameObject& bubble = Bubble("b1", {0, 0});
    std::vector<std::string> bubbleLog;
    bubble.AddComponent<TriggerProbe>(bubbleLog);

    // Half a minute's worth of nothing is not needed: thirty frames are enough for a body under
    // gravity to leave y = 0 visibly.
    Frames(30);
    EXPECT_EQ(bubble.GetTransform().Position().y, 0.0f) << "kinematic bubbles hold in the field";
    EXPECT_TRUE(collectorLog.empty());

    Drop(bubble, fallenLayer);
    // Like the collection step: the catch makes the body kinematic again, inside the callback.
    collectorHeard->onEnter = [](Collider2D& other) {
        other.GetGameObject().GetComponent<Rigidbody2D>()->SetBodyType(BodyType::Kinematic);
    };
    // Stepping one frame at a time stops right at the catch, so the height read below is the one
    // at which the bubble was caught. The cap of 120 lets the test fail instead of looping
    // forever.
    for (int i = 0; i < 120 && collectorLog.empty(); ++i) Frames(1);
    EXPECT_EQ(collectorLog, (std::vector<std::string>{"b1:Bubble"}));
    EXPECT_EQ(bubbleLog, (std::vector<std::string>{"collector:Untagged"}));
    const float caughtAt = bubble.GetTransform().Position().y;
    EXPECT_LT(caughtAt, -4.0f) << "the transform follows the falling body";

    Frames(60);
    EXPECT_EQ(collectorLog.size(), 1u) << "no second catch while it stays in the area";
    // The exact comparison shows that the switch to kinematic also ended the fall; any speed left
    // over would move the bubble within these 60 frames.
    EXPECT_EQ(bubble.GetTransform().Position().y, caughtAt);
}

TEST_F(PhysicsSceneTest, CollisionMatrixKeepsFallingBubblesFromTheArea) {
    // The collector sits in layer 0, so this switches off just the pair of dropped bubbles and
    // that layer. The bubble must end below -6, past the box's lower edge at -5.5.
    physics.SetLayerCollision(fallenLayer, 0, false);
    Collector({0, -5});
    GameObject& bubble = Bubble("b1", {0, 0});
    Drop(bubble, fallenLayer);
    Frames(90);
    EXPECT_LT(bubble.GetTransform().Position().y, -6.0f) << "it fell through the area";
    EXPECT_TRUE(collectorLog.empty());
}

TEST_F(PhysicsSceneTest, ACallbackThatDeactivatesTheOtherSideSilencesIt) {
    // Two triggers on dynamic bodies meet; each one's handler switches the other object off.
    std::vector<std::string> logA, logB;
    GameObject& a = Object("a", {0, 0}, "A", 0);
    GameObject& b = Object("b", {5, 0}, "B", 0);
    for (auto [o, log] : {std::pair{&a, &logA}, std::pair{&b, &logB}}) {
        o->AddComponent<Rigidbody2D>().SetGravityScale(0.0f);
        o->AddComponent<CircleCollider2D>(0.5f).SetIsTrigger(true);
        o->AddComponent<TriggerProbe>(*log).onEnter = [](Collider2D& other) {
            other.GetGameObject().SetActive(false);
        };
    }
    Frames(2);
    // The first two frames run with the objects 5 apart and no contact. Now the centres are 0.5
    // apart, less than the two radii together (1.0), so the triggers overlap at the next step.
    b.GetTransform().SetPosition({0.5f, 0, 0});
    Frames(2);
    // Both sides are due to hear of the contact, but the first handler deactivates the other
    // object, whose probe must then stay silent. The sum is checked because the test does not fix
    // which side comes first.
    EXPECT_EQ(logA.size() + logB.size(), 1u);
    EXPECT_NE(a.ActiveSelf(), b.ActiveSelf());
}

TEST_F(PhysicsSceneTest, ChildCollidersRideTheParentBody) {
    GameObject& parent = Object("parent", {0, 0}, "Bubble", bubbleLayer);
    GameObject& child = Object("child", {1, 0}, "Bubble", bubbleLayer, &parent.GetTransform());
    child.AddComponent<CircleCollider2D>(0.5f);  // before the body exists
    std::vector<std::string> parentLog, childLog;
    parent.AddComponent<TriggerProbe>(parentLog);
    child.AddComponent<TriggerProbe>(childLog);
    // The body arrives after the child's collider, so adding it has to look down the hierarchy and
    // take over colliders that already exist there.
    auto& rb = parent.AddComponent<Rigidbody2D>();
    EXPECT_EQ(child.GetComponent<CircleCollider2D>()->AttachedRigidbody(), &rb);
    Collector({1, -3});

    for (int i = 0; i < 120 && childLog.empty(); ++i) Frames(1);
    EXPECT_EQ(childLog, (std::vector<std::string>{"collector:Untagged"}));
    EXPECT_EQ(parentLog, (std::vector<std::string>{"collector:Untagged"}));
    // The collector is given the collider that touched it, so it hears the child and not the
    // parent that carries the body. On the other side both the child and the body's own object are
    // told.
    EXPECT_EQ(collectorLog, (std::vector<std::string>{"child:Bubble"}));

    // The collider sits where the child is now, one unit right of the fallen parent.
    const Vec2 at = child.GetTransform().Position().XY();
    // The ray starts 5 above the child's centre and points down, so it meets the top of the circle
    // at 0.5 above the centre. The mask leaves out the collector, which is in layer 0.
    auto hit = physics.Raycast({at.x, at.y + 5}, {0, -1}, 10.0f, LayerMask::Of(bubbleLayer));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(&hit->collider->GetGameObject(), &child);
    EXPECT_NEAR(hit->point.y, at.y + 0.5f, 1e-3f);
}

TEST_F(PhysicsSceneTest, RaycastSeesLayerChangesAndActivationAtOnce) {
    GameObject& wall = Object("wall", {5, 0}, "Wall", enviro);
    wall.AddComponent<BoxCollider2D>(Vec2{1, 20});
    GameObject& bubble = Bubble("b1", {2, 0});
    const LayerMask aim = physics.GetMask({"Enviro", "Bubble"});
    Frames(1);

    // Each call casts a new ray from the origin to the right, where the bubble at x = 2 stands
    // before the wall at x = 5. Most calls have no frame run before them, so changes of layer and
    // activation must reach the queries directly.
    auto Tag = [&] {
        auto hit = physics.Raycast({0, 0}, {1, 0}, 100.0f, aim);
        return hit ? hit->collider->GetGameObject().Tag() : std::string("none");
    };
    EXPECT_EQ(Tag(), "Bubble");
    bubble.SetLayer(fallenLayer);
    EXPECT_EQ(Tag(), "Wall") << "a bubble moved to DestroyedBubble is ignored the same frame";
    bubble.SetLayer(bubbleLayer);
    bubble.SetActive(false);
    EXPECT_EQ(Tag(), "Wall");
    bubble.SetActive(true);
    EXPECT_EQ(Tag(), "Bubble");
    scene.Destroy(bubble);
    EXPECT_EQ(Tag(), "Wall") << "a destroyed object is out before its release";
    Frames(1);
    EXPECT_EQ(Tag(), "Wall");
    wall.SetActive(false);
    EXPECT_EQ(Tag(), "none");
}

TEST_F(PhysicsSceneTest, TransformsMovedByGameCodeMoveTheirShapes) {
    GameObject& wall = Object("wall", {5, 0}, "Wall", enviro);
    wall.AddComponent<BoxCollider2D>(Vec2{1, 20});
    GameObject& bubble = Bubble("b1", {0, 3});
    Frames(1);

    wall.GetTransform().SetPosition({8, 0, 0});
    bubble.GetTransform().SetPosition({3, 0, 0});
    bubble.GetTransform().SetLocalScale({2, 2, 1});
    // The wall's transform is already at 8, but its shape is still at 5, so the ray meets the old
    // left face at 5 - 0.5 = 4.5. Game code that moves a transform and queries in the same frame
    // gets this older answer.
    auto stale = physics.Raycast({0, 0}, {1, 0}, 100.0f, physics.GetMask({"Enviro"}));
    EXPECT_NEAR(stale->point.x, 4.5f, 1e-3f) << "queries see the last physics stage";
    Frames(1);

    auto wallHit = physics.Raycast({0, 0}, {1, 0}, 100.0f, physics.GetMask({"Enviro"}));
    EXPECT_NEAR(wallHit->point.x, 7.5f, 1e-3f);
    auto bubbleHit = physics.Raycast({0, 0}, {1, 0}, 100.0f, physics.GetMask({"Bubble"}));
    EXPECT_NEAR(bubbleHit->point.x, 3.0f - 0.8f, 1e-3f) << "scale 2 doubles the radius";

    // A body that never moves itself follows its parent (the field sliding down, turning).
    GameObject& field = Object("field", {0, 0}, "Untagged", 0);
    GameObject& held = Bubble("held", {0, 6});
    held.GetTransform().SetParent(&field.GetTransform());
    Frames(2);
    // The bubble keeps its offset of (0, 6) from the field, so moving the field to y = -6 brings
    // it to the origin. The ray from x = -3 reaches it before the scaled bubble at x = 3.
    field.GetTransform().SetPosition({0, -6, 0});
    Frames(1);
    auto heldHit = physics.Raycast({-3, 0}, {1, 0}, 100.0f, physics.GetMask({"Bubble"}));
    ASSERT_TRUE(heldHit.has_value());
    EXPECT_EQ(&heldHit->collider->GetGameObject(), &held);
    field.GetTransform().SetLocalEulerAngles({0, 0, 90});  // the bubble turns to (-6, -6)
    Frames(1);
    // Turning the offset (0, 6) by 90 degrees gives (-6, 0), and adding the field's (0, -6) gives
    // (-6, -6). A ray from below meets the circle at -6 - 0.4 = -6.4.
    auto turnedHit = physics.Raycast({-6, -12}, {0, 1}, 100.0f, physics.GetMask({"Bubble"}));
    ASSERT_TRUE(turnedHit.has_value());
    EXPECT_EQ(&turnedHit->collider->GetGameObject(), &held);
    EXPECT_NEAR(turnedHit->point.y, -6.4f, 1e-3f);
    held.GetTransform().SetParent(nullptr);
    held.GetTransform().SetPosition({30, 30, 0});

    // With automatic syncing the moved transform counts without a frame in between. The bubble
    // still has scale 2, so its near edge is at 2 - 0.8 = 1.2.
    physics.SetAutoSyncTransforms(true);
    bubble.GetTransform().SetPosition({2, 0, 0});
    EXPECT_NEAR(physics.Raycast({0, 0}, {1, 0}, 100.0f, physics.GetMask({"Bubble"}))->point.x, 1.2f,
                1e-3f);
}

TEST_F(PhysicsSceneTest, CircleCastFindsTheBubblesUnderABall) {
    Bubble("left", {-0.45f, 0});
    Bubble("right", {0.45f, 0});
    Bubble("far", {3, 0});
    GameObject& fallen = Bubble("fallen", {0, 0.5f});
    fallen.SetLayer(fallenLayer);
    Frames(1);
    // The cast circle's centre is about 0.49 from the left and right bubbles, less than the radii
    // together (0.8), so both overlap at the start and report distance 0. The fallen bubble
    // overlaps too, but its layer is not in the mask.
    auto hits = physics.CircleCastAll({0, 0.2f}, 0.4f, {0, 1}, 0.01f, physics.GetMask({"Bubble"}));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->GetGameObject().Name(), "left");
    EXPECT_EQ(hits[1].collider->GetGameObject().Name(), "right");
    EXPECT_EQ(hits[0].distance, 0.0f);

    // The centre is 0.5 from the far bubble and the radii add up to 0.6, so they overlap. The
    // right bubble, the next nearest, is 2.05 away.
    auto near = physics.OverlapCircleAll({2.5f, 0}, 0.2f);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0]->GetGameObject().Name(), "far");
}

TEST_F(PhysicsSceneTest, ReactivatedBodyStartsFromItsTransformAtRest) {
    GameObject& ball = Object("ball", {0, 0}, "Bomb", 0);
    auto& rb = ball.AddComponent<Rigidbody2D>();
    ball.AddComponent<CircleCollider2D>(0.2f);
    Frames(30);
    EXPECT_LT(rb.Velocity().y, -1.0f);

    ball.SetActive(false);
    // Deactivating gives up the body, so the id is empty. The position and gravity scale set
    // meanwhile have to be kept by the components and applied when the body is made again.
    EXPECT_FALSE(rb.Id());
    ball.GetTransform().SetPosition({4, 4, 0});
    rb.SetGravityScale(0.0f);
    ball.SetActive(true);
    EXPECT_EQ(rb.Velocity(), Vec2(0, 0));
    Frames(10);
    // At rest and without gravity the body must not move, so the position is compared exactly.
    // Speed kept from the earlier fall would show here.
    EXPECT_EQ(ball.GetTransform().Position(), Vec3(4, 4, 0));
}

TEST(PhysicsSceneWithoutSystem, ComponentsDoNothingButSayWhy) {
    Host host;
    GameObject& o = host.GetScene().CreateObject("lonely");
    auto& rb = o.AddComponent<Rigidbody2D>();
    o.AddComponent<CircleCollider2D>();
    // No physics system was added to this scene, so there is no body to push. The call and the
    // three frames must pass without effect, with the id empty and the object still at the origin.
    rb.AddForce({1, 1});
    host.RunFrames(3);
    EXPECT_FALSE(rb.Id());
    EXPECT_EQ(o.GetTransform().Position(), Vec3(0, 0, 0));
}

}  // namespace
}  // namespace engine
