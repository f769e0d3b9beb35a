/*
 * Checks the order in which a scene calls the lifecycle methods of its components as objects are
 * built, switched on and off, reparented and updated. Recorder components write their calls to a
 * shared journal while the host runs frames, and the tests compare that journal with an expected
 * sequence. Where the setup itself causes calls, a test clears the journal first or filters it
 * with Only. Small local components cover what a recorder cannot do, such as creating objects or
 * throwing inside Update.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Recorder.h"
#include "engine/core/Host.h"

namespace engine::test {
namespace {

// Members are destroyed in reverse order of declaration, so journal has to stay above host. The
// scene reference must come after host, which it is taken from.
class LifecycleTest : public ::testing::Test {
protected:
    Journal journal;  // outlives the host: components write to it while the scene tears down
    Host host;
    Scene& scene = host.GetScene();

    // Outside a Build the object wakes before this returns, so its Awake and OnEnable entries are
    // already in the journal; inside a Build they come when the Build ends.
    Recorder& Make(const std::string& label, Transform* parent = nullptr, int order = 0) {
        return scene.CreateObject(label, parent).AddComponent<Recorder>(journal, label, order);
    }
    // Journal entries of one kind of call, in order.
    Journal Only(const std::string& what) const {
        // The leading dot keeps Update apart from LateUpdate: "a.LateUpdate" ends in "Update" but
        // not in ".Update".
        const std::string suffix = "." + what;
        Journal out;
        for (const auto& e : journal)
            if (e.size() > suffix.size() &&
                e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(e);
        return out;
    }
};

TEST_F(LifecycleTest, SceneBuildWakesEverythingAfterTheWholeTreeExists) {
    std::size_t objectsSeenByFirstAwake = 0;
    struct Walker : Component {
        std::size_t* seen;
        explicit Walker(std::size_t* s) : seen(s) {}
        // The walker is created first, so waking it at once would record 1; a count of 3 shows
        // that a and b already existed.
        void Awake() override { *seen = GetScene().ObjectCount(); }
    };
    scene.Build([&](Scene& s) {
        s.CreateObject("walker").AddComponent<Walker>(&objectsSeenByFirstAwake);
        Make("a");
        Make("b");
    });
    EXPECT_EQ(objectsSeenByFirstAwake, 3u);
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
}

TEST_F(LifecycleTest, EarlierExecutionOrderWakesFirstAndUpdatesFirst) {
    scene.Build([&](Scene&) {
        // Creation order is the reverse of the expected order, so the test fails if the order
        // value is ignored; the lower value, -10, goes first.
        Make("late", nullptr, 0);
        Make("early", nullptr, -10);
    });
    EXPECT_EQ(Only("Awake"), (Journal{"early.Awake", "late.Awake"}));
    host.RunFrame();
    EXPECT_EQ(Only("Update"), (Journal{"early.Update", "late.Update"}));
}

TEST_F(LifecycleTest, StartComesAfterAllAwakesAndBeforeTheFirstUpdate) {
    scene.Build([&](Scene&) {
        Make("a");
        Make("b");
    });
    host.RunFrame();
    // Start, Update and LateUpdate are separate passes over the components: b has started before a
    // gets its first Update.
    EXPECT_EQ(journal,
              (Journal{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start",
                       "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectMadeOutsideABuildWakesAtOnceAndStartsNextFrame) {
    host.RunFrame();
    Make("late");
    EXPECT_EQ(journal, (Journal{"late.Awake", "late.OnEnable"}));
    host.RunFrame();
    EXPECT_EQ(Only("Start"), Journal{"late.Start"});
    EXPECT_EQ(Only("Update"), Journal{"late.Update"});
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivated) {
    GameObject* parent = nullptr;
    scene.Build([&](Scene& s) {
        parent = &s.CreateObject("parent");
        parent->SetActive(false);
        Make("child", &parent->GetTransform());
    });
    host.RunFrames(2);
    EXPECT_TRUE(journal.empty());
    parent->SetActive(true);
    EXPECT_EQ(journal, (Journal{"child.Awake", "child.OnEnable"}));
    host.RunFrame();
    EXPECT_EQ(Only("Start"), Journal{"child.Start"});
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateIsNotUpdatedInThatFrame) {
    struct Spawner : Component {
        Journal* journal;
        bool spawned = false;
        explicit Spawner(Journal* j) : journal(j) {}
        void Update() override {
            // Without the flag each frame would create one more recorder writing to the same
            // journal.
            if (spawned) return;
            spawned = true;
            GetScene().CreateObject("spawn").AddComponent<Recorder>(*journal, "spawn");
        }
    };
    scene.CreateObject("spawner").AddComponent<Spawner>(&journal);
    host.RunFrame();
    EXPECT_EQ(journal, (Journal{"spawn.Awake", "spawn.OnEnable"}));
    host.RunFrame();
    EXPECT_EQ(Only("Update"), Journal{"spawn.Update"});
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesChildrenButNotInactiveOnes) {
    Recorder& parent = Make("p");
    Make("c1", &parent.GetTransform());
    Recorder& c2 = Make("c2", &parent.GetTransform());
    c2.GetGameObject().SetActive(false);
    // Drops the wake-up entries and c2's own OnDisable, leaving just what the parent's switch
    // causes. c2 keeps its own off state, so it is absent from both sequences.
    journal.clear();
    parent.GetGameObject().SetActive(false);
    EXPECT_EQ(journal, (Journal{"p.OnDisable", "c1.OnDisable"}));
    journal.clear();
    parent.GetGameObject().SetActive(true);
    EXPECT_EQ(journal, (Journal{"p.OnEnable", "c1.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentNeitherStartsNorUpdates) {
    Recorder& r = Make("r");
    r.SetEnabled(false);
    host.RunFrames(2);
    // r wakes before it is disabled, and its Start is held back, not lost: it comes in the first
    // frame after enabling.
    EXPECT_EQ(journal, (Journal{"r.Awake", "r.OnEnable", "r.OnDisable"}));
    r.SetEnabled(true);
    host.RunFrame();
    EXPECT_EQ(Only("Start"), Journal{"r.Start"});
}

TEST_F(LifecycleTest, ActiveInHierarchyFollowsActivationAndReparenting) {
    GameObject& root = scene.CreateObject("root");
    GameObject& middle = scene.CreateObject("middle", &root.GetTransform());
    GameObject& leaf = scene.CreateObject("leaf", &middle.GetTransform());
    root.SetActive(false);
    EXPECT_FALSE(leaf.ActiveInHierarchy());
    GameObject& late = scene.CreateObject("late", &leaf.GetTransform());
    EXPECT_FALSE(late.ActiveInHierarchy()) << "made under an inactive parent";
    middle.SetActive(false);
    root.SetActive(true);
    EXPECT_TRUE(root.ActiveInHierarchy());
    EXPECT_FALSE(leaf.ActiveInHierarchy()) << "its own parent is still off";
    // Moves leaf from middle, which is off, to root, which is on; leaf and its child late become
    // active although neither was switched itself.
    leaf.GetTransform().SetParent(&root.GetTransform());
    EXPECT_TRUE(leaf.ActiveInHierarchy());
    EXPECT_TRUE(late.ActiveInHierarchy());
    middle.SetActive(true);
    EXPECT_TRUE(middle.ActiveInHierarchy());
}

TEST_F(LifecycleTest, ComponentWaitingInactiveStartsTheFrameItIsActivated) {
    GameObject& holder = scene.CreateObject("holder");
    Recorder& r = holder.AddComponent<Recorder>(journal, "r");
    holder.SetActive(false);
    host.RunFrames(3);
    EXPECT_TRUE(Only("Start").empty());
    // Off and on again before a frame runs; queuing a Start on each activation would give two
    // entries.
    holder.SetActive(true);
    holder.SetActive(false);
    holder.SetActive(true);  // queued once, however often it is switched
    host.RunFrame();
    EXPECT_EQ(Only("Start"), Journal{"r.Start"});
    EXPECT_EQ(Only("Update"), Journal{"r.Update"});
    (void)r;
}

TEST_F(LifecycleTest, ComponentWithTheDefaultUpdateIsStillCalledInLateUpdate) {
    struct LateOnly : Component {
        int late = 0;
        void LateUpdate() override { ++late; }
    };
    LateOnly& c = scene.CreateObject("late").AddComponent<LateOnly>();
    host.RunFrames(4);
    EXPECT_EQ(c.late, 4);
    // The skipped frame adds nothing, so the count goes 4, 4, 5.
    c.GetGameObject().SetActive(false);
    host.RunFrame();
    c.GetGameObject().SetActive(true);
    host.RunFrame();
    EXPECT_EQ(c.late, 5);
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveParentDisables) {
    GameObject& hidden = scene.CreateObject("hidden");
    hidden.SetActive(false);
    Recorder& r = Make("r");
    journal.clear();
    // r's own object stays switched on; the inactive ancestor alone is enough to disable it.
    r.GetTransform().SetParent(&hidden.GetTransform());
    EXPECT_EQ(journal, Journal{"r.OnDisable"});
}

TEST_F(LifecycleTest, FocusAndPauseReachActiveComponents) {
    struct Listener : Component {
        std::vector<std::string> heard;
        void OnApplicationFocus(bool f) override { heard.push_back(f ? "focus" : "blur"); }
        void OnApplicationPause(bool p) override { heard.push_back(p ? "pause" : "resume"); }
    };
    auto& on = scene.CreateObject("on").AddComponent<Listener>();
    auto& off = scene.CreateObject("off").AddComponent<Listener>();
    off.GetGameObject().SetActive(false);
    host.SetApplicationFocus(false);
    host.SetApplicationPause(true);
    host.SetApplicationPause(true);  // no change, no call
    EXPECT_EQ(on.heard, (std::vector<std::string>{"blur", "pause"}));
    EXPECT_TRUE(off.heard.empty());
}

TEST_F(LifecycleTest, ExceptionInUpdateIsContainedToThatComponent) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    // If the exception escaped the update pass, RunFrame would throw and the good component's
    // entry would not be checked.
    scene.CreateObject("bad").AddComponent<Thrower>();
    Make("good");
    host.RunFrame();
    EXPECT_EQ(Only("Update"), Journal{"good.Update"});
}

}  // namespace
}  // namespace engine::test
