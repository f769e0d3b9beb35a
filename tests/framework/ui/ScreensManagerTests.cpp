/*
 * Checks how ScreensManager creates screens from prefab templates, switches between them and
 * announces each change. The fixture registers the templates; a test calls Init with a list of
 * names, which creates the screens hidden under one parent, and then shows them with Display or
 * CrossFade. Display takes effect within the call, while fades, the switch that ends a cross-fade
 * and the attaching of late copies need frames to run. Events are collected in order in one list,
 * which the tests compare with the screens they expect.
 */
#include "framework/ui/ScreensManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/log/Log.h"
#include "engine/log/MemorySink.h"
#include "engine/ui/CanvasRenderer.h"
#include "framework/tweens/TweenManager.h"

namespace Vellum::UI {
namespace testing {

// Counts its OnAwake calls, so that a missing or a second call shows.
class HomeScreen : public BaseScreen {
public:
    int awakeCalls = 0;

protected:
    void OnAwake() override { ++awakeCalls; }
};

// Adds nothing of its own. Screens are kept by class, so a second class is needed to have two of
// them.
class PauseScreen : public BaseScreen {};

}  // namespace testing

namespace {

using testing::HomeScreen;
using testing::PauseScreen;

class ScreensTest : public ::testing::Test {
protected:
    ScreensTest() {
        Screen<HomeScreen>("Home");
        // Same class under another name, to give Init a duplicate.
        Screen<HomeScreen>("HomeAgain");
        Screen<PauseScreen>("Pause");
        scene.RegisterPrefab(
            "Row", [](engine::Scene& s, engine::Transform* parent) -> engine::GameObject& {
                auto& row = s.CreateObject("row", parent);
                // A scale other than one, so that the reset made when a late copy is attached can
                // be seen.
                row.GetTransform().SetLocalScale({3, 3, 3});
                return row;
            });
        // A prefab that exists but carries no screen component, unlike a name that was never
        // registered.
        scene.RegisterPrefab(
            "NotAScreen", [](engine::Scene& s, engine::Transform* parent) -> engine::GameObject& {
                return s.CreateObject("plain", parent);
            });
        // Init is left to the tests, because they choose the templates; until it has run there are
        // no screens to fetch.
        manager = &scene.CreateObject("screens").AddComponent<ScreensManager>();
        manager->OnScreenUpdated.Subscribe([this](BaseScreen& s) { updated.push_back(&s); });
    }

    // A screen template: the screen on a root with a canvas renderer and one child, drawn at
    // twice its size so that Init's reset of the scale shows.
    template <class T>
    void Screen(std::string name) {
        // The name is captured by copy because the lambda runs later, when the template is
        // instantiated, and the parameter is gone by then.
        scene.RegisterPrefab(
            name, [name](engine::Scene& s, engine::Transform* parent) -> engine::GameObject& {
                auto& root = s.CreateObject(name, parent);
                root.GetTransform().SetLocalScale({2, 2, 2});
                root.AddComponent<T>();
                root.AddComponent<engine::ui::CanvasRenderer>();
                // The child has its own renderer, so a fade that reached only the root would be
                // noticed.
                s.CreateObject(name + " title", &root.GetTransform())
                    .AddComponent<engine::ui::CanvasRenderer>();
                return root;
            });
    }
    // By default Home is made before Pause, so they start at sibling indices 0 and 1, and index 1
    // is the top.
    void Init(std::vector<std::string> templates = {"Home", "Pause"}) {
        manager->screenTemplates = std::move(templates);
        manager->Init(&parent.GetTransform());
    }
    // Reads the root's renderer without a null check, so it suits only screens made from the
    // templates above.
    static float Alpha(BaseScreen& s) {
        return s.GetGameObject().GetComponent<engine::ui::CanvasRenderer>()->GetAlpha();
    }

    engine::Host host;
    // The scene and the parent are initialised from the members declared before them, so this
    // order must stay.
    engine::Scene& scene = host.GetScene();
    engine::GameObject& parent = scene.CreateObject("menus");
    ScreensManager* manager = nullptr;
    std::vector<BaseScreen*> updated;
};

// Five names give two screens: "Missing" has no prefab and "NotAScreen" has no screen component,
// so each is reported as an error and passed over, and "HomeAgain" takes the place of "Home".
TEST_F(ScreensTest, InitMakesOneHiddenAwakeInstancePerScreenClass) {
    auto sink = std::make_shared<engine::MemorySink>();
    // Sinks are registered with the log as a whole, so this one is removed right after Init to
    // keep it from collecting anything else.
    auto id = engine::Log::AddSink(sink);
    Init({"Home", "Pause", "Missing", "NotAScreen", "HomeAgain"});
    engine::Log::RemoveSink(id);

    EXPECT_EQ(manager->ScreenCount(), 2u);
    auto* home = manager->GetScreen<HomeScreen>();
    auto* pause = manager->GetScreen<PauseScreen>();
    ASSERT_NE(home, nullptr);
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(home->GetGameObject().Name(), "HomeAgain") << "a later template replaces";
    for (BaseScreen* s : {static_cast<BaseScreen*>(home), static_cast<BaseScreen*>(pause)}) {
        EXPECT_FALSE(s->GetGameObject().ActiveSelf());
        EXPECT_EQ(s->DisplayState(), DISPLAY_STATE::HIDDEN);
        EXPECT_TRUE(s->Awaken());
        EXPECT_EQ(s->GetTransform().Parent(), &parent.GetTransform());
        // The template's root is made at scale 2, so a scale of one proves the reset.
        EXPECT_EQ(s->GetTransform().LocalScale(), engine::Vec3::One());
    }
    EXPECT_EQ(home->awakeCalls, 1);
    EXPECT_EQ(manager->CurrentScreen(), nullptr);
    EXPECT_TRUE(sink->Contains(engine::LogSeverity::Error, "Missing"));
    EXPECT_TRUE(sink->Contains(engine::LogSeverity::Error, "NotAScreen"));
}

// OnAwake has to have run by the end of Init even though the parent is inactive. Activating the
// parent, displaying the screen and running two frames must then not run it again.
TEST_F(ScreensTest, ScreenUnderAHiddenParentStillRunsOnAwakeOnceAtInit) {
    parent.SetActive(false);
    Init();
    auto* home = manager->GetScreen<HomeScreen>();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->awakeCalls, 1);
    parent.SetActive(true);
    manager->Display(home);
    host.RunFrames(2);
    EXPECT_EQ(home->awakeCalls, 1);
}

TEST_F(ScreensTest, DisplayReplacesTheCurrentScreenAndPutsTheNewOneOnTop) {
    Init();
    auto* home = manager->GetScreen<HomeScreen>();
    auto* pause = manager->GetScreen<PauseScreen>();
    manager->Display<HomeScreen>();
    EXPECT_EQ(manager->CurrentScreen(), home);
    // Parent() on a screen is the one it replaced, not its parent in the scene; it is null when
    // nothing was current.
    EXPECT_EQ(home->Parent(), nullptr);
    // Home began at index 0, so 1 shows that it was moved to the end.
    EXPECT_EQ(home->GetTransform().SiblingIndex(), 1);

    manager->Display(pause);
    EXPECT_EQ(home->DisplayState(), DISPLAY_STATE::HIDDEN);
    EXPECT_FALSE(home->GetGameObject().ActiveSelf());
    EXPECT_EQ(pause->DisplayState(), DISPLAY_STATE::DISPLAYED);
    EXPECT_EQ(pause->Parent(), &home->GetTransform()) << "the replaced screen is the parent";
    // Moving Home to the end had pushed Pause down to 0, so this index again proves a move.
    EXPECT_EQ(pause->GetTransform().SiblingIndex(), 1);
    EXPECT_EQ(manager->CurrentScreen(), pause);
    EXPECT_EQ(updated, (std::vector<BaseScreen*>{home, pause}));
}

TEST_F(ScreensTest, AdditiveDisplayWithoutBecomingCurrentLeavesTheCurrentScreenShown) {
    Init();
    auto* home = manager->GetScreen<HomeScreen>();
    auto* pause = manager->GetScreen<PauseScreen>();
    manager->Display(home);
    // The first flag keeps the current screen shown and the second decides whether the new one
    // becomes current. As nothing is replaced, Pause gets no parent, but its event is still
    // raised.
    manager->Display(pause, true, false);
    EXPECT_EQ(home->DisplayState(), DISPLAY_STATE::DISPLAYED);
    EXPECT_TRUE(home->GetGameObject().ActiveSelf());
    EXPECT_EQ(pause->DisplayState(), DISPLAY_STATE::DISPLAYED);
    EXPECT_EQ(pause->Parent(), nullptr);
    EXPECT_EQ(manager->CurrentScreen(), home);
    EXPECT_EQ(updated.back(), pause);
}

// The fade length and the moment of the switch are separate. At 60 frames a second the 0.3 s fade
// ends after 18 frames, while the current screen changes and the old one is hidden only in frame
// 60.
TEST_F(ScreensTest, CrossFadeFadesOverItsTimeButSwitchesAfterOneSecond) {
    Init();
    auto* home = manager->GetScreen<HomeScreen>();
    auto* pause = manager->GetScreen<PauseScreen>();
    manager->Display(home);
    host.RunFrame();
    // Drops the event from showing Home, so the list holds only what the cross-fade raises.
    updated.clear();

    manager->CrossFade(pause, 0.3f);
    EXPECT_EQ(Alpha(*pause), 0.0f) << "the new screen starts transparent";
    EXPECT_EQ(pause->DisplayState(), DISPLAY_STATE::DISPLAYED);
    // Halfway through the fade, 0.15 s. Only values strictly between the ends are asked for, so
    // the shape of the curve is left open.
    host.RunFrames(9);
    EXPECT_GT(Alpha(*home), 0.0f);
    EXPECT_LT(Alpha(*home), 1.0f);
    EXPECT_GT(Alpha(*pause), 0.0f);
    host.RunFrames(9);  // 0.3 s of fading
    EXPECT_EQ(Alpha(*home), 0.0f);
    EXPECT_EQ(Alpha(*pause), 1.0f);
    const auto* title = home->GetTransform().GetChild(0);
    EXPECT_EQ(title->GetGameObject().GetComponent<engine::ui::CanvasRenderer>()->GetAlpha(), 0.0f);
    // Home is fully transparent by now but stays current and active until the switch.
    EXPECT_EQ(manager->CurrentScreen(), home);
    EXPECT_TRUE(home->GetGameObject().ActiveSelf());

    host.RunFrames(41);  // 59 frames: just short of 1 s
    EXPECT_EQ(manager->CurrentScreen(), home);
    EXPECT_TRUE(updated.empty());
    host.RunFrame();
    EXPECT_EQ(manager->CurrentScreen(), pause);
    EXPECT_FALSE(home->GetGameObject().ActiveSelf());
    EXPECT_EQ(updated, std::vector<BaseScreen*>{pause});
}

TEST_F(ScreensTest, CrossFadeWithoutACurrentScreenShowsAtOnce) {
    Init();
    auto* home = manager->GetScreen<HomeScreen>();
    // With no screen to fade from, everything is finished when the call returns: no frame is run
    // before the checks, and the alpha is already full.
    manager->CrossFade(home);
    EXPECT_EQ(home->DisplayState(), DISPLAY_STATE::DISPLAYED);
    EXPECT_EQ(manager->CurrentScreen(), home);
    EXPECT_EQ(updated, std::vector<BaseScreen*>{home});
    EXPECT_EQ(Alpha(*home), 1.0f);
}

TEST_F(ScreensTest, ScreensAreMatchedByClass) {
    Init({"Home", "Pause"});
    auto* home = manager->GetScreen<HomeScreen>();
    auto* pause = manager->GetScreen<PauseScreen>();
    // This instance is not one of the manager's; it serves only to name a class, and the lookup
    // returns the managed screen of that class.
    HomeScreen& stray = scene.CreateObject("stray").AddComponent<HomeScreen>();
    EXPECT_EQ(manager->GetScreen(stray), home);
    EXPECT_TRUE(ScreensManager::AreScreensOfSameType(stray, *home));
    EXPECT_FALSE(ScreensManager::AreScreensOfSameType(*home, *pause));
    // Displaying null is accepted and raises no event.
    manager->Display(nullptr);
    EXPECT_TRUE(updated.empty());
}

// InstantiateLate makes the copy at once but leaves it without a parent. The queue then attaches
// one copy per frame, in the order of the calls, and sets its scale from 3 to one.
TEST_F(ScreensTest, LateCopiesAreAttachedOnePerFrameAtUnitScale) {
    Init();
    auto* home = manager->GetScreen<HomeScreen>();
    manager->Display(home);
    auto& list = scene.CreateObject("list", &home->GetTransform());
    engine::GameObject* first = home->InstantiateLate("Row", list.GetTransform());
    engine::GameObject* second = home->InstantiateLate("Row", list.GetTransform());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // An unknown prefab gives null and takes no place in the queue, which is empty after two
    // frames.
    EXPECT_EQ(home->InstantiateLate("NoSuchRow", list.GetTransform()), nullptr);
    EXPECT_EQ(first->GetTransform().Parent(), nullptr) << "not attached yet";

    host.RunFrame();
    EXPECT_EQ(list.GetTransform().ChildCount(), 1u);
    EXPECT_EQ(list.GetTransform().GetChild(0), &first->GetTransform());
    EXPECT_EQ(first->GetTransform().LocalScale(), engine::Vec3::One());
    EXPECT_EQ(second->GetTransform().Parent(), nullptr);
    host.RunFrame();
    EXPECT_EQ(list.GetTransform().ChildCount(), 2u);
    EXPECT_EQ(home->WaitingCopies(), 0u);
}

TEST_F(ScreensTest, LateCopyDestroyedWhileWaitingIsSkipped) {
    Init();
    auto* home = manager->GetScreen<HomeScreen>();
    manager->Display(home);
    auto& list = scene.CreateObject("list", &home->GetTransform());
    engine::GameObject* doomed = home->InstantiateLate("Row", list.GetTransform());
    engine::GameObject* kept = home->InstantiateLate("Row", list.GetTransform());
    // The destroyed copy must not use up a frame: the single frame below already attaches the one
    // queued behind it.
    scene.Destroy(*doomed);
    host.RunFrame();
    ASSERT_EQ(list.GetTransform().ChildCount(), 1u);
    EXPECT_EQ(list.GetTransform().GetChild(0), &kept->GetTransform());
}

}  // namespace
}  // namespace Vellum::UI
