/*
 * Checks how a bootstrapper fills the dependencies of components in a scene, and how its container
 * is published and withdrawn. Each test that needs a scene creates its objects inside scene.Build;
 * by the time Build returns, the bootstrapper has published its container and walked the scene.
 * Injection by hand goes through the same static container pointers, which outlive a single test
 * and are therefore reset around each one.
 */
#include <gtest/gtest.h>

#include "Services.h"
#include "engine/core/Host.h"
#include "framework/ioc/AbstractBootstrapper.h"
#include "framework/ioc/ComponentExtensions.h"

namespace iocfixture {
namespace {

using Vellum::IOC::ComponentExtensions;
using Vellum::IOC::DataAssetExtensions;
using Vellum::IOC::GenericBootstrapper;

class BootstrapperTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With both pointers null, a test starts as if no bootstrapper had ever run, whatever the
        // previous test left behind.
        ComponentExtensions::SetIOCContainer(nullptr);
        DataAssetExtensions::SetIOCContainer(nullptr);
    }
    void TearDown() override { SetUp(); }

    engine::Host host;
    engine::Scene& scene = host.GetScene();
};

TEST_F(BootstrapperTest, WalkInjectsActiveComponentsAndSkipsInactiveOnes) {
    Bubble* active = nullptr;
    Bubble* hidden = nullptr;
    GameManager* gm = nullptr;
    SoundManager* sm = nullptr;
    scene.Build([&](engine::Scene& s) {
        gm = &s.CreateObject("gm").AddComponent<GameManager>();
        sm = &s.CreateObject("sound").AddComponent<SoundManager>();
        auto& boot = s.CreateObject("boot").AddComponent<GenericBootstrapper>();
        // These are the instances the container hands out, so the bubbles below must receive
        // exactly these two pointers.
        boot.behaviors = {gm, sm};
        engine::GameObject& field = s.CreateObject("field");
        // Created after the bootstrapper and still injected, because the walk waits until the
        // whole callback has finished.
        active = &s.CreateObject("b1", &field.GetTransform()).AddComponent<Bubble>();
        engine::GameObject& off = s.CreateObject("off", &field.GetTransform());
        hidden = &off.AddComponent<Bubble>();
        off.SetActive(false);
    });
    EXPECT_EQ(active->GameManager(), gm);
    EXPECT_EQ(active->SoundManager(), sm);
    EXPECT_EQ(hidden->GameManager(), nullptr) << "inactive at start: waits for self-injection";

    // Works although the object is still inactive: the container published at start stays
    // available for later calls.
    ComponentExtensions::Inject(hidden);
    EXPECT_EQ(hidden->GameManager(), gm);
}

TEST_F(BootstrapperTest, DestroyingTheBootstrapperTakesItsContainerBack) {
    GenericBootstrapper* first = nullptr;
    scene.Build([&](engine::Scene& s) {
        first = &s.CreateObject("boot").AddComponent<GenericBootstrapper>();
    });
    ASSERT_NE(ComponentExtensions::Container(), nullptr);
    ASSERT_NE(DataAssetExtensions::Container(), nullptr);
    scene.Destroy(first->GetGameObject());
    // The destroyed object's cleanup is expected only once a frame has run.
    host.RunFrame();
    EXPECT_EQ(ComponentExtensions::Container(), nullptr);
    EXPECT_EQ(DataAssetExtensions::Container(), nullptr);

    // A bootstrapper that is not the latest leaves the latest one's container alone.
    GenericBootstrapper* older = nullptr;
    scene.Build([&](engine::Scene& s) {
        older = &s.CreateObject("older").AddComponent<GenericBootstrapper>();
    });
    // A separate Build call, so the newer bootstrapper starts after the older one and its
    // container becomes the published one.
    scene.Build(
        [&](engine::Scene& s) { s.CreateObject("newer").AddComponent<GenericBootstrapper>(); });
    Vellum::IOC::IOCContainer* latest = ComponentExtensions::Container();
    scene.Destroy(older->GetGameObject());
    host.RunFrame();
    EXPECT_EQ(ComponentExtensions::Container(), latest);
}

TEST_F(BootstrapperTest, UnboundDependencyStopsTheWalkThereAndTheRestStayEmpty) {
    Bubble* first = nullptr;
    Bubble* second = nullptr;
    scene.Build([&](engine::Scene& s) {
        auto* gm = &s.CreateObject("gm").AddComponent<GameManager>();
        // Only the GameManager is offered. The first bubble gets it and then fails on the
        // SoundManager, which ends the walk, so the second bubble lacks even the dependency that
        // could have been met. Build still returns normally.
        s.CreateObject("boot").AddComponent<GenericBootstrapper>().behaviors = {gm};
        first = &s.CreateObject("b1").AddComponent<Bubble>();  // needs the unbound SoundManager
        second = &s.CreateObject("b2").AddComponent<Bubble>();
    });
    EXPECT_NE(first->GameManager(), nullptr);
    EXPECT_EQ(first->SoundManager(), nullptr);
    EXPECT_EQ(second->GameManager(), nullptr);
}

TEST_F(BootstrapperTest, SelfInjectionBeforeAnyBootstrapperDoesNothing) {
    // A bare component outside any scene, with both containers null: the two calls must return
    // quietly and leave it unchanged.
    Bubble b;
    ComponentExtensions::Inject(&b);
    DataAssetExtensions::InjectToAsset(&b);
    EXPECT_EQ(b.GameManager(), nullptr);
}

}  // namespace
}  // namespace iocfixture
