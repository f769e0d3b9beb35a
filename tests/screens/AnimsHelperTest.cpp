// How a panel hides: through its state machines, switching itself off in the first frame in
// which every one of them rests in "Hidden".

#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/core/Scene.h"
#include "screens/AnimsHelper.h"

namespace hexfall {
namespace {

// Hiding takes `hideSeconds`; the two animators of a panel may differ.
std::shared_ptr<const engine::AnimatorController> Controller(float hideSeconds) {
    nlohmann::json j = {{"parameters", {{"isShown", "bool"}}},
                        {"default", "Hidden"},
                        {"clips",
                         {{"hidden", {{"duration", 0}}},
                          {"shown", {{"duration", 0}}},
                          {"hide", {{"duration", hideSeconds}}}}},
                        {"states",
                         {{"Hidden", {{"clip", "hidden"}}},
                          {"Shown", {{"clip", "shown"}}},
                          {"Hiding", {{"clip", "hide"}}}}},
                        {"transitions",
                         {{{"from", "Hidden"}, {"to", "Shown"}, {"when", {{"isShown", true}}}},
                          {{"from", "Shown"}, {"to", "Hiding"}, {"when", {{"isShown", false}}}},
                          {{"from", "Hiding"}, {"to", "Hidden"}, {"onClipEnd", true}}}}};
    return std::make_shared<const engine::AnimatorController>(
        engine::AnimatorController::FromJson(j, "test").Value());
}

class AnimsHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.GetScene().Build([&](engine::Scene& scene) {
            panel = &scene.CreateObject("Panel");
            helper = &panel->AddComponent<AnimsHelper>();
            for (float seconds : {0.1f, 0.25f}) {
                engine::GameObject& part = scene.CreateObject("Part", &panel->GetTransform());
                auto& animator = part.AddComponent<engine::Animator>();
                animator.SetController(Controller(seconds));
                helper->animators.push_back(&animator);
            }
        });
        helper->Show();
        Run(3);
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) host.RunFrame();
    }
    /// Frames until the panel's object is off, at most `limit`.
    int FramesUntilOff(int limit) {
        for (int i = 1; i <= limit; ++i) {
            host.RunFrame();
            if (!panel->ActiveSelf()) return i;
        }
        return -1;
    }

    engine::Host host;
    engine::GameObject* panel = nullptr;
    AnimsHelper* helper = nullptr;
};

TEST_F(AnimsHelperTest, SwitchesOffWhenTheSlowestAnimatorRestsHidden) {
    helper->Hide();
    EXPECT_FALSE(helper->Displayed());
    const int frames = FramesUntilOff(60);
    // The slower animator hides in 0.25 s: 15 frames, plus the frame its parameter lands.
    EXPECT_GE(frames, 15);
    EXPECT_LE(frames, 18);
    for (engine::Animator* a : helper->animators) EXPECT_TRUE(a->IsInState("Hidden"));
}

TEST_F(AnimsHelperTest, StaysOnWithoutAutoDeactivate) {
    helper->SetAutoDeactivate(false);
    helper->Hide();
    Run(60);
    EXPECT_TRUE(panel->ActiveSelf());
}

TEST_F(AnimsHelperTest, AnAnimatorWithoutControllerKeepsThePanelUp) {
    helper->animators.front()->SetController(nullptr);
    helper->Hide();
    Run(60);
    EXPECT_TRUE(panel->ActiveSelf());
}

TEST_F(AnimsHelperTest, WillDisplayThenHidePlaysTheHideOnAnInactivePanel) {
    helper->Hide();
    ASSERT_GT(FramesUntilOff(60), 0);
    helper->Show();
    Run(3);
    panel->SetActive(false);  // switched off while shown, as a run's end may do
    helper->WillDisplay();
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_TRUE(helper->Displayed());
    helper->Hide();
    EXPECT_GT(FramesUntilOff(60), 10) << "the hide animation plays before the panel goes";
}

}  // namespace
}  // namespace hexfall
