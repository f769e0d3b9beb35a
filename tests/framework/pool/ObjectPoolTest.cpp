/*
 * Checks a pool that fills itself with parked copies of a prefab, hands them out and takes them
 * back, and the per-scene singleton lookup it is found through. The fixture builds a scene with
 * one pool component holding two separate stocks of the same class, told apart by key. Taking a
 * copy marks it busy and activates its object; SetAvailable reverses both, which makes the copy
 * eligible again. The last tests look up singletons in one scene and then in two living side by
 * side.
 */
#include <gtest/gtest.h>

#include "engine/core/Host.h"
#include "framework/pool/ObjectPool.h"

namespace poolfixture {

/// Parks itself by deactivating its object, like the game's pooled pieces.
class Bomb : public Vellum::PoolableObject {
public:
    bool IsAvailable() const override { return available; }
    void SetAvailable() override {
        available = true;
        GetGameObject().SetActive(false);
    }
    void Spawn() override {
        available = false;
        GetGameObject().SetActive(true);
    }
    // Starts false, so a new copy is not free until SetAvailable has been called on it.
    bool available = false;
};

namespace {

using Vellum::ObjectPool;

class ObjectPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The descriptors below refer to the prefab by this name, so it is registered before the
        // scene is built.
        scene.RegisterPrefab(
            "bomb", [](engine::Scene& s, engine::Transform* parent) -> engine::GameObject& {
                engine::GameObject& o = s.CreateObject("bomb", parent);
                o.AddComponent<Bomb>();
                return o;
            });
        scene.Build([&](engine::Scene& s) {
            pool = &s.CreateObject("pool").AddComponent<ObjectPool>();
            // Assigned after AddComponent has returned, so the pool can only fill from these
            // templates later than its own construction.
            pool->objectTemplates = {ObjectPool::PoolDescriptor::Of<Bomb>("bomb", 3),
                                     ObjectPool::PoolDescriptor::Of<Bomb>("bomb", 1, "multiplier")};
        });
    }

    engine::Host host;
    engine::Scene& scene = host.GetScene();
    ObjectPool* pool = nullptr;
};

TEST_F(ObjectPoolTest, FillsOnCreationAndNamesCopiesPerPool) {
    auto main = pool->Objects(typeid(Bomb));
    ASSERT_EQ(main.size(), 3u);
    // Copies are numbered from 0 within their own stock: the third is "Bomb 2", and the keyed
    // stock begins again at "Bomb 0".
    EXPECT_EQ(main[2]->GetGameObject().Name(), "Bomb 2");
    EXPECT_FALSE(main[0]->GetGameObject().ActiveSelf()) << "parked by SetAvailable";
    auto keyed = pool->Objects(typeid(Bomb), "multiplier");
    ASSERT_EQ(keyed.size(), 1u);
    EXPECT_EQ(keyed[0]->GetGameObject().Name(), "Bomb 0");
}

TEST_F(ObjectPoolTest, GrowsByOneWhenEmptyOnlyIfAsked) {
    for (int i = 0; i < 3; ++i) ASSERT_NE(pool->GetAvailable<Bomb>(), nullptr);
    // All three are out by now. Passing false forbids growth, so the answer is null and the count
    // stays 3; the default call below adds "Bomb 3" and returns it already taken.
    EXPECT_EQ(pool->GetAvailable<Bomb>("", false), nullptr);
    EXPECT_EQ(pool->Objects(typeid(Bomb)).size(), 3u);
    Bomb* fourth = pool->GetAvailable<Bomb>();
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(fourth->GetGameObject().Name(), "Bomb 3");
    EXPECT_FALSE(fourth->IsAvailable());
    EXPECT_EQ(pool->Objects(typeid(Bomb)).size(), 4u);
}

TEST_F(ObjectPoolTest, HandsOutTheFirstFreeAndReturnsWholePools) {
    Bomb* a = pool->GetAvailable<Bomb>();
    Bomb* b = pool->GetAvailable<Bomb>();
    Bomb* k = pool->GetAvailable<Bomb>("multiplier");
    a->SetAvailable();
    // The third copy is free too, so getting a back shows that pool order decides.
    EXPECT_EQ(pool->GetAvailable<Bomb>(), a);
    pool->SetAllAvailable<Bomb>();
    EXPECT_TRUE(a->IsAvailable());
    EXPECT_TRUE(b->IsAvailable());
    EXPECT_FALSE(k->IsAvailable()) << "the keyed pool is separate";
    pool->SetAllAvailable<Bomb>("never-filled");  // nothing to do, no failure
}

TEST_F(ObjectPoolTest, UnknownClassOrKeyGivesNone) {
    // It claims to be available, yet no template lists it, so growth has nothing to copy.
    struct Other : Vellum::PoolableObject {
        bool IsAvailable() const override { return true; }
        void SetAvailable() override {}
        void Spawn() override {}
    };
    EXPECT_EQ(pool->GetAvailable<Other>(), nullptr);
    EXPECT_EQ(pool->GetAvailable<Bomb>("nope"), nullptr);
}

TEST_F(ObjectPoolTest, SingletonFindsThePlacedInstanceOrMakesExactlyOne) {
    EXPECT_EQ(ObjectPool::Instance(scene), pool);
    struct Lonely : Vellum::Singleton<Lonely> {};
    // Counted before the first lookup, so the check below proves two calls added one object.
    std::size_t before = scene.ObjectCount();
    Lonely* made = Lonely::Instance(scene);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Lonely::Instance(scene), made);
    EXPECT_EQ(scene.ObjectCount(), before + 1);
    EXPECT_EQ(made->GetGameObject().Name().rfind("(singleton) ", 0), 0u);
}

TEST(SingletonTest, EachSceneHasItsOwnInstanceWhicheverWasBuiltLast) {
    struct Lonely : Vellum::Singleton<Lonely> {};
    engine::Host first;
    engine::Host second;
    Lonely* ofFirst = Lonely::Instance(first.GetScene());
    Lonely* ofSecond = Lonely::Instance(second.GetScene());
    ASSERT_NE(ofFirst, ofSecond);
    EXPECT_EQ(&ofFirst->GetScene(), &first.GetScene());
    EXPECT_EQ(&ofSecond->GetScene(), &second.GetScene());
    // Asked after the second scene made its own, so a single instance remembered per class would
    // fail here.
    EXPECT_EQ(Lonely::Instance(first.GetScene()), ofFirst) << "found again, not made twice";
}

}  // namespace
}  // namespace poolfixture
