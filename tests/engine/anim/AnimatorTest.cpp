/*
 * Runs an Animator on a small panel controller parsed from JSON and checks its state, opacity and
 * scale after a known amount of time. The fixture parses the controller, gives it to one Animator
 * in a Host scene and records opacity through a callback, while scale is read back from the
 * transform. Two tests move time in 1/60 s frames; the rest-pose test calls Advance itself to pick
 * exact steps. A separate parameterized suite feeds faulty controllers to the same parser and
 * checks the error text.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Host.h"

namespace engine {
namespace {

// A panel like the game's: shown and hidden through "isShown", with a pulse on "Clicked".
const char* kPanel = R"({
  "parameters": { "isShown": "bool", "Clicked": "trigger" },
  "default": "Hidden",
  "clips": {
    "hidden": { "duration": 0, "opacity": [[0, 0]], "scale": [[0, 1]] },
    "show":   { "duration": 0.25, "opacity": [[0, 0], [0.25, 1]], "scale": [[0, 0.5], [0.25, 1]] },
    "shown":  { "duration": 0, "opacity": [[0, 1]], "scale": [[0, 1]] },
    "hide":   { "duration": 0.5, "opacity": [[0, 1], [0.5, 0]] },
    "click":  { "duration": 0.2, "scale": [[0, 1], [0.1, 1.2], [0.2, 1]] }
  },
  "states": { "Hidden": {"clip": "hidden"}, "Showing": {"clip": "show"}, "Shown": {"clip": "shown"},
              "Hiding": {"clip": "hide"}, "Clicked": {"clip": "click"} },
  "transitions": [
    { "from": "Hidden", "to": "Showing", "when": { "isShown": true } },
    { "from": "Showing", "to": "Shown", "onClipEnd": true },
    { "from": "Shown", "to": "Clicked", "when": { "Clicked": true } },
    { "from": "Clicked", "to": "Shown", "onClipEnd": true },
    { "from": "Shown", "to": "Hiding", "when": { "isShown": false } },
    { "from": "Hiding", "to": "Hidden", "onClipEnd": true }
  ]
})";

class AnimatorTest : public ::testing::Test {
protected:
    // A fatal assertion here keeps the test body from running, so the tests can rely on a parsed
    // controller.
    void SetUp() override {
        auto parsed =
            AnimatorController::FromJson(nlohmann::json::parse(kPanel), "Animations/panel");
        ASSERT_TRUE(parsed) << parsed.Error();
        animator.SetController(std::make_shared<AnimatorController>(std::move(parsed).Value()));
        animator.opacityTarget = [this](float a) { opacity = a; };
    }
    Host host;  // 1/60 s frames
    // Refers to a component living in the host's scene, so host has to stay declared above it.
    Animator& animator = host.GetScene().CreateObject("panel").AddComponent<Animator>();
    // Starts outside the clips' 0..1 range, so a callback that never ran cannot pass for a real
    // opacity.
    float opacity = -1.0f;
};

TEST_F(AnimatorTest, HidingReachesHiddenOnlyAfterItsClip) {
    animator.SetBool("isShown", true);
    // 20 frames are about 0.33 s, enough for the 0.25 s show clip to end and lead on to Shown.
    host.RunFrames(20);
    ASSERT_EQ(animator.CurrentStateName(), "Shown");
    EXPECT_FLOAT_EQ(opacity, 1.0f);
    animator.SetBool("isShown", false);
    host.RunFrames(15);  // a quarter second into a half-second clip
    EXPECT_EQ(animator.CurrentStateName(), "Hiding");
    // One frame changes opacity by about 0.033, so the tolerance absorbs one frame of offset
    // around the transition.
    EXPECT_NEAR(opacity, 0.5f, 0.05f);
    // 31 frames in total are about 0.517 s, just past the end of the 0.5 s clip.
    host.RunFrames(16);
    EXPECT_EQ(animator.CurrentStateName(), "Hidden");
    EXPECT_FLOAT_EQ(opacity, 0.0f);
}

TEST_F(AnimatorTest, ATriggerFiresOnce) {
    animator.SetBool("isShown", true);
    host.RunFrames(20);
    animator.SetTrigger("Clicked");
    host.RunFrame();
    EXPECT_EQ(animator.CurrentStateName(), "Clicked");
    // About 0.1 s in, near the 1.2 peak; one frame off still gives about 1.17, above the limit.
    host.RunFrames(6);
    EXPECT_GT(animator.GetTransform().LocalScale().x, 1.1f) << "the pulse scales up";
    // 17 frames are about 0.28 s, past the 0.2 s pulse, so onClipEnd has led back to Shown.
    host.RunFrames(10);
    EXPECT_EQ(animator.CurrentStateName(), "Shown") << "consumed: it does not fire again";
    host.RunFrames(20);
    EXPECT_EQ(animator.CurrentStateName(), "Shown");
}

TEST_F(AnimatorTest, ScaleIsRelativeToTheRestPose) {
    Animator& other = host.GetScene().CreateObject("big").AddComponent<Animator>();
    other.GetTransform().SetLocalScale({2, 2, 1});
    // Has to follow SetLocalScale, so that the rest pose holds the scale of 2 that the clip values
    // multiply.
    other.CaptureRestPose();
    // The empty deleter makes this pointer non-owning: the fixture's animator keeps the
    // controller, and must go on holding it while other uses it.
    other.SetController(
        std::shared_ptr<const AnimatorController>(animator.Controller(), [](auto*) {}));
    other.SetBool("isShown", true);
    // The zero step lets the move to Showing happen without spending time; the next 0.125 s are
    // then half of the 0.25 s clip, where scale is 0.75.
    other.Advance(0.0f);
    other.Advance(0.125f);
    EXPECT_NEAR(other.GetTransform().LocalScale().x, 1.5f, 1e-4f);  // 2 × 0.75
}

struct BadController {
    const char* json;
    const char* expected;  // part of the message
};

class AnimatorControllerErrors : public ::testing::TestWithParam<BadController> {};

TEST_P(AnimatorControllerErrors, ReportTheFileAndTheFault) {
    // The cases must be well-formed JSON, since parse throws on bad syntax; the faults lie in what
    // the controller says.
    auto r = AnimatorController::FromJson(nlohmann::json::parse(GetParam().json), "Animations/bad");
    ASSERT_FALSE(r);
    EXPECT_NE(r.Error().find("Animations/bad: "), std::string::npos) << r.Error();
    EXPECT_NE(r.Error().find(GetParam().expected), std::string::npos) << r.Error();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorControllerErrors,
    ::testing::Values(
        BadController{R"({"states": {}})", "at least one state"},
        BadController{R"({"states": {"A": {"clip": "nope"}}})", "unknown clip \"nope\""},
        BadController{
            R"({"states": {"A": {}}, "transitions": [{"from": "A", "to": "B", "onClipEnd": true}]})",
            "unknown state \"B\""},
        BadController{R"({"states": {"A": {}}, "transitions": [{"to": "A", "when": {"x": true}}]})",
                      "unknown parameter \"x\""},
        BadController{
            R"({"clips": {"c": {"scale": [[1, 1], [0, 2]]}}, "states": {"A": {"clip": "c"}}})",
            "time order"},
        BadController{R"({"parameters": {"p": "float"}, "states": {"A": {}}})",
                      "\"bool\" or \"trigger\""}));

}  // namespace
}  // namespace engine
