#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Recorder.h"
#include "engine/core/Host.h"

namespace engine::test {
namespace {

class SceneTest : public ::testing::Test {
protected:
    Journal journal;  // outlives the host: components write to it while the scene tears down
    Host host;
    Scene& scene = host.GetScene();
};

TEST_F(SceneTest, DestructionIsDeferredToTheEndOfTheFrameAndHandlesThenReadNull) {
    GameObject& parent = scene.CreateObject("parent");
    GameObject& child = scene.CreateObject("child", &parent.GetTransform());
    // The recorder sits on the child while the parent is destroyed, so the test also covers
    // destruction reaching down the tree.
    auto& r = child.AddComponent<Recorder>(journal, "child");
    Handle<GameObject> parentHandle = &parent;
    Handle<Recorder> componentHandle = &r;
    host.RunFrame();
    journal.clear();

    struct Killer : Component {
        GameObject* target = nullptr;
        void Update() override {
            if (target) GetScene().Destroy(*target);
            // Cleared so that a later frame would not destroy an object that has been released.
            target = nullptr;
        }
    };
    scene.CreateObject("killer").AddComponent<Killer>().target = &parent;
    host.RunFrame();  // killer starts and destroys in Update; release happens at frame end

    EXPECT_FALSE(parentHandle);
    EXPECT_FALSE(componentHandle);
    EXPECT_EQ(scene.FindObject("child"), nullptr);
    // The child updates before the killer does; after that it is marked, so LateUpdate is missing
    // from the same frame.
    EXPECT_EQ(journal, (Journal{"child.Update", "child.OnDisable", "child.OnDestroy"}))
        << "once doomed it is not updated again, and hears OnDisable and OnDestroy once";
}

TEST_F(SceneTest, DestroyedButNotYetReleasedIsVisibleThroughGetLive) {
    GameObject& o = scene.CreateObject("o");
    Handle<GameObject> h = &o;
    scene.Destroy(o);
    EXPECT_EQ(h.Get(), &o);
    EXPECT_EQ(h.GetLive(), nullptr);
    host.RunFrame();
    EXPECT_EQ(h.Get(), nullptr);
}

TEST_F(SceneTest, OnDestroyMayDestroyOthersInTheSameRelease) {
    struct Chain : Component {
        GameObject* next = nullptr;
        void OnDestroy() override {
            // b is destroyed while a is being released; the release has to pick up such late
            // additions, or b would remain after this one frame.
            if (next) GetScene().Destroy(*next);
        }
    };
    GameObject& a = scene.CreateObject("a");
    GameObject& b = scene.CreateObject("b");
    a.AddComponent<Chain>().next = &b;
    scene.Destroy(a);
    host.RunFrame();
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST_F(SceneTest, PrefabCopiesAreIndependentTreesWithTheirOwnReferences) {
    struct Ball : Component {
        Transform* glow = nullptr;  // points into its own copy
        // Starts at -1 so that an Awake that did not run is told apart from one that found no
        // children.
        int awakeChildren = -1;
        void Awake() override { awakeChildren = static_cast<int>(GetTransform().ChildCount()); }
    };
    scene.RegisterPrefab("ball", [](Scene& s, Transform* parent) -> GameObject& {
        GameObject& root = s.CreateObject("ball", parent);
        GameObject& glow = s.CreateObject("glow", &root.GetTransform());
        root.AddComponent<Ball>().glow = &glow.GetTransform();
        return root;
    });
    GameObject* a = scene.Instantiate("ball");
    GameObject* b = scene.Instantiate("ball");
    ASSERT_TRUE(a && b);
    Ball* ba = a->GetComponent<Ball>();
    Ball* bb = b->GetComponent<Ball>();
    EXPECT_NE(ba->glow, bb->glow);
    EXPECT_TRUE(ba->glow->IsChildOf(a->GetTransform()));
    EXPECT_EQ(ba->awakeChildren, 1) << "Awake runs after the whole copy is built";
    EXPECT_EQ(scene.Instantiate("missing"), nullptr);
}

TEST_F(SceneTest, LookupsSkipInactiveObjectsUnlessAsked) {
    struct Marker : Component {};
    GameObject& root = scene.CreateObject("root");
    GameObject& hidden = scene.CreateObject("hidden", &root.GetTransform());
    auto& deep = scene.CreateObject("deep", &hidden.GetTransform()).AddComponent<Marker>();
    hidden.SetActive(false);
    // deep itself is switched on; it is hidden because its parent is off.
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(true), &deep);
    EXPECT_TRUE(scene.FindObjectsOfType<Marker>().empty());
    EXPECT_EQ(scene.FindObjectsOfType<Marker>(true).size(), 1u);
    // The search upwards begins at the object itself and finds it although its parent is off.
    EXPECT_EQ(deep.GetGameObject().GetComponentInParent<Marker>(), &deep);
}

TEST_F(SceneTest, PlaceOfAnObjectIsItsPlaceInTheListOfItsType) {
    // Kinds and an execution order mixed, an inactive one, a destroyed one and one of a derived
    // kind: every place must be the one the whole list gives.
    struct Marker : Component {};
    struct LateMarker : Marker {
        int ExecutionOrder() const override { return 5; }
    };
    struct Other : Component {};
    std::vector<Marker*> all;
    for (int i = 0; i < 6; ++i) {
        GameObject& o = scene.CreateObject("o" + std::to_string(i));
        if (i % 2) o.AddComponent<Other>();
        all.push_back(i == 1 ? &o.AddComponent<LateMarker>() : &o.AddComponent<Marker>());
    }
    all[3]->GetGameObject().SetActive(false);
    scene.Destroy(all[4]->GetGameObject());
    for (bool includeInactive : {false, true}) {
        const std::vector<Marker*> list = scene.FindObjectsOfType<Marker>(includeInactive);
        for (Marker* m : all) {
            const auto at = std::find(list.begin(), list.end(), m);
            EXPECT_EQ(scene.PlaceOfObjectOfType<Marker>(*m, includeInactive),
                      static_cast<std::size_t>(at - list.begin()))
                << m->GetGameObject().Name() << (includeInactive ? " with" : " without")
                << " the inactive";
        }
    }
}

TEST_F(SceneTest, SystemsAreCalledAtTheirStagesInOrder) {
    struct Stages : SceneSystem {
        Journal* journal;
        explicit Stages(Journal* j) : journal(j) {}
        void PollInput() override { journal->push_back("input"); }
        void StepPhysics(float) override { journal->push_back("physics"); }
        void Render() override { journal->push_back("render"); }
    };
    scene.AddSystem<Stages>(&journal);
    scene.CreateObject("r").AddComponent<Recorder>(journal, "r");
    // Drops Awake and OnEnable, which ran as the recorder was added, so that one frame's stages
    // are compared alone.
    journal.clear();
    host.RunFrame();
    // Input is polled before Start and Update, so components see the current frame's input there.
    EXPECT_EQ(journal,
              (Journal{"input", "r.Start", "physics", "r.Update", "r.LateUpdate", "render"}));
    EXPECT_NE(scene.GetSystem<Stages>(), nullptr);
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

TEST_F(SceneTest, DestroyingOneComponentKeepsItsObjectAndSiblings) {
    GameObject& o = scene.CreateObject("o");
    auto& doomed = o.AddComponent<Recorder>(journal, "doomed");
    auto& kept = o.AddComponent<Recorder>(journal, "kept");
    Handle<Recorder> h = &doomed;
    host.RunFrame();
    journal.clear();
    scene.Destroy(static_cast<Component&>(doomed));
    host.RunFrame();
    EXPECT_FALSE(h);
    EXPECT_EQ(o.GetComponent<Recorder>(), &kept);
    // doomed gets neither Update nor LateUpdate after Destroy, while kept runs its whole frame
    // before doomed hears OnDisable.
    EXPECT_EQ(journal,
              (Journal{"kept.Update", "kept.LateUpdate", "doomed.OnDisable", "doomed.OnDestroy"}));
}

}  // namespace
}  // namespace engine::test
