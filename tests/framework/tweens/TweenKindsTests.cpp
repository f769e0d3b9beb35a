// Every tween kind over the same timeline: start shown first, half way at half time, the exact
// destination in the frame its duration has run, a zero duration ending in the first frame, and
// the start value read when the delay runs out rather than when the tween is made.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "framework/tweens/EaseFunction.h"
#include "framework/tweens/FloatPropertyRegistry.h"
#include "framework/tweens/TweenManager.h"
#include "tests/framework/tweens/TweenTestScene.h"

namespace Vellum::Tweens::testing {

class Gauge : public engine::Component {
public:
    float level = 0.0f;
};

struct PlainGauge {
    float level = 0.0f;
};

namespace {

using engine::Quat;
using engine::Vec3;

/// A made tween with a way to read and write the value it drives.
struct Made {
    std::shared_ptr<Tween> tween;
    std::function<float()> read;
    // Sets the driven value from outside the tween, as other game code might while a delay is
    // running.
    std::function<void(float)> write;
};

struct KindCase {
    std::string name;
    std::function<Made(engine::Scene&, TweenManager&, float duration, float delay)> make;
    // These three are what read() returns at the start, at half time and at the end. As the cases
    // are linear, mid is the plain average, such as (100 + 110) / 2 = 105.
    float start;
    float mid;
    float dest;
};

// The child keeps its default local pose, so it starts at the parent's world position and
// rotation. A shifted or turned parent makes world and local values differ, and a tween working in
// the wrong space would miss the expected numbers.
engine::GameObject& Parented(engine::Scene& scene, Vec3 parentAt, float parentDegrees) {
    auto& parent = scene.CreateObject("parent");
    parent.GetTransform().SetPosition(parentAt);
    parent.GetTransform().SetEulerAngles({0, 0, parentDegrees});
    return scene.CreateObject("moved", &parent.GetTransform());
}

// Angles around z in (-180, 180], so that 0 does not read as 360.
float Degrees(Quat q) {
    // A rotation rounded to just below zero may read as 359.99; taking off 360 gives -0.01, which
    // is close to the expected 0.
    float z = q.ToEuler().z;
    return z > 180.0f ? z - 360.0f : z;
}

const std::vector<KindCase>& Cases() {
    // ValuesIn(Cases()) runs while the program's static objects are being set up, so the table is
    // a function-local static, built on the first call.
    static const std::vector<KindCase> cases = {
        {"MoveWorld",
         [](engine::Scene& s, TweenManager& m, float d, float delay) {
             auto& o = Parented(s, {100, 0, 0}, 0);
             // A reference captured with [&t] stands for the transform itself and not for this
             // local name, so the callbacks stay usable after this lambda returns, as long as the
             // scene holds the object.
             auto& t = o.GetTransform();
             return Made{m.DoLinearMoveTween(o, {110, 0, 0}, d, delay),
                         [&t] { return t.Position().x; },
                         [&t](float v) {
                             t.SetPosition({v, 0, 0});
                         }};
         },
         100, 105, 110},
        {"MoveLocal",
         [](engine::Scene& s, TweenManager& m, float d, float delay) {
             auto& o = Parented(s, {100, 0, 0}, 0);
             auto& t = o.GetTransform();
             // The last argument selects local space: the child goes from 0 to 10 in x although
             // its world position starts at 100.
             return Made{m.DoLinearMoveTween(o, {10, 0, 0}, d, delay, true),
                         [&t] { return t.LocalPosition().x; },
                         [&t](float v) {
                             t.SetLocalPosition({v, 0, 0});
                         }};
         },
         0, 5, 10},
        {"Scale",
         [](engine::Scene& s, TweenManager& m, float d, float delay) {
             auto& o = Parented(s, {0, 0, 0}, 0);
             auto& t = o.GetTransform();
             return Made{m.DoScaleTween(&EaseFunction::Linear, o, {3, 3, 3}, d, delay),
                         [&t] { return t.LocalScale().x; },
                         [&t](float v) {
                             t.SetLocalScale({v, v, v});
                         }};
         },
         1, 2, 3},
        {"RotationWorld",
         [](engine::Scene& s, TweenManager& m, float d, float delay) {
             auto& o = Parented(s, {0, 0, 0}, 30);
             auto& t = o.GetTransform();
             return Made{
                 m.DoRotationTween(&EaseFunction::Linear, o, Quat::FromEuler({0, 0, 90}), d, delay),
                 [&t] { return Degrees(t.Rotation()); },
                 [&t](float v) {
                     t.SetEulerAngles({0, 0, v});
                 }};
         },
         30, 60, 90},
        {"RotationLocal",
         [](engine::Scene& s, TweenManager& m, float d, float delay) {
             auto& o = Parented(s, {0, 0, 0}, 30);
             auto& t = o.GetTransform();
             // The same target angle in local space starts from 0 and passes 45, so the parent's
             // 30 degrees must not enter.
             return Made{m.DoRotationTween(&EaseFunction::Linear, o, Quat::FromEuler({0, 0, 90}), d,
                                           delay, true),
                         [&t] { return Degrees(t.LocalRotation()); },
                         [&t](float v) {
                             t.SetLocalEulerAngles({0, 0, v});
                         }};
         },
         0, 45, 90},
        {"FloatOfAComponent",
         [](engine::Scene& s, TweenManager& m, float d, float delay) {
             auto& g = s.CreateObject("gauge").AddComponent<Gauge>();
             g.level = 2;
             return Made{m.DoFloatTween(&EaseFunction::Linear, g, "level", 8, d, delay),
                         [&g] { return g.level; }, [&g](float v) { g.level = v; }};
         },
         2, 5, 8},
        {"FloatOfAPlainObject",
         [](engine::Scene&, TweenManager& m, float d, float delay) {
             // No scene owns this object, so both callbacks hold a shared pointer to it and keep
             // it alive as long as the Made that carries them.
             auto g = std::make_shared<PlainGauge>();
             g->level = -1;
             return Made{m.DoFloatTween(&EaseFunction::Linear, *g, "level", 1, d, delay),
                         [g] { return g->level; }, [g](float v) { g->level = v; }};
         },
         -1, 0, 1},
    };
    return cases;
}

class KindTest : public TweenScene, public ::testing::WithParamInterface<KindCase> {
protected:
    static void SetUpTestSuite() {
        // The float cases look up "level" by name while the tween is being made, so both classes
        // must be registered before the first test.
        FloatPropertyRegistry::RegisterField<Gauge>("level", &Gauge::level);
        FloatPropertyRegistry::RegisterField<PlainGauge>("level", &PlainGauge::level);
    }
    // Hides the Make(name) that other fixtures use. It subscribes before a frame has run, so that
    // even a finish in frame 1 is recorded.
    Made Make(float duration, float delay = 0.0f) {
        Made made = GetParam().make(scene, runner, duration, delay);
        made.tween->OnTweenFinished.Subscribe(
            [this](Tween&) { finishedAt.push_back(host.Clock().FrameCount()); });
        return made;
    }
    // Frame numbers in which the finished event came; the size tells how often it was raised.
    std::vector<long> finishedAt;
};

TEST_P(KindTest, RunsFromStartThroughHalfWayToTheExactDestination) {
    const KindCase& c = GetParam();
    Made made = Make(1.0f);
    Frames(1);
    EXPECT_NEAR(made.read(), c.start, 1e-3f);
    Frames(30);  // frame 31 shows 30 frames of progress: half of 1 s
    EXPECT_NEAR(made.read(), c.mid, 1e-3f);
    Frames(28);
    // Frame 59 shows 58 of 60 frames: MoveWorld stands at about 109.67, still clearly short of
    // 110.
    EXPECT_GT(std::abs(made.read() - c.dest), 1e-3f);
    EXPECT_TRUE(finishedAt.empty());
    Frames(1);
    EXPECT_NEAR(made.read(), c.dest, 1e-3f);
    EXPECT_EQ(finishedAt, std::vector<long>{60});
    // Further frames would expose a second finished event or a tween left registered.
    Frames(3);
    EXPECT_EQ(finishedAt.size(), 1u);
    EXPECT_EQ(runner.TotalTweenCount(), 0u);
}

TEST_P(KindTest, ZeroDurationEndsInTheFirstFrameOnTheDestination) {
    const KindCase& c = GetParam();
    Made made = Make(0.0f);
    Frames(1);
    EXPECT_NEAR(made.read(), c.dest, 1e-3f);
    // Frame 1 is the start frame and the last one at once, so the start value is not seen after
    // it.
    EXPECT_EQ(finishedAt, std::vector<long>{1});
}

TEST_P(KindTest, StartValueIsReadWhenTheDelayRunsOut) {
    const KindCase& c = GetParam();
    Made made = Make(0.5f, 0.25f);
    // Half way along the usual path, 105 for MoveWorld. A tween that had read its start when made
    // would jump back to 100 in frame 15.
    const float moved = c.start + (c.dest - c.start) * 0.5f;
    Frames(10);
    made.write(moved);  // changed after the tween was made, before it starts
    Frames(5);          // frame 15: 0.25 s, the start frame
    EXPECT_TRUE(made.tween->IsStarted());
    EXPECT_NEAR(made.read(), moved, 1e-3f);
    Frames(15);  // frame 30: half of the 0.5 s has run (the start frame counts a whole frame)
    // For MoveWorld this is 105 + (110 - 105) * 0.5 = 107.5.
    EXPECT_NEAR(made.read(), moved + (c.dest - moved) * 0.5f, 1e-3f);
    Frames(15);
    EXPECT_NEAR(made.read(), c.dest, 1e-3f);
    // 0.5 s is 30 frames and frame 15 is the first of them, so the last is 15 + 29 = 44, one
    // before the frame read above.
    EXPECT_EQ(finishedAt, std::vector<long>{44});
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, KindTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

struct EaseCase {
    const char* name;
    EaseFunc ease;
};

class EaseHookTest : public TweenScene, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(EaseHookTest, EachAxisFollowsTheCurveAtHalfTime) {
    const EaseFunc ease = GetParam().ease;
    auto& ball = scene.CreateObject("ball");
    ball.GetTransform().SetPosition({1, 2, 3});
    // The axes differ in start, distance and direction (x rises by 9, y falls by 6, z falls by 1),
    // so mixed-up axes would show.
    const Vec3 dest{10, -4, 2};
    runner.DoMoveTween(ease, ball, dest, 1.0f);
    Frames(31);
    const Vec3 p = ball.GetTransform().Position();
    // The curve takes start, destination and the fraction of time run. Linear, for example, gives
    // 5.5 for x, -1 for y and 2.5 for z.
    EXPECT_FLOAT_EQ(p.x, ease(1, dest.x, 0.5f));
    EXPECT_FLOAT_EQ(p.y, ease(2, dest.y, 0.5f));
    EXPECT_FLOAT_EQ(p.z, ease(3, dest.z, 0.5f));
    Frames(29);
    // Compared with the destination itself and not with ease(start, dest, 1), so the landing may
    // not depend on what the curve returns at its end.
    EXPECT_EQ(ball.GetTransform().Position(), dest) << "lands exactly whatever the curve";
}

INSTANTIATE_TEST_SUITE_P(Curves, EaseHookTest,
                         ::testing::Values(EaseCase{"Linear", &EaseFunction::Linear},
                                           EaseCase{"QuadIn", &EaseFunction::QuadIn},
                                           EaseCase{"BounceOut", &EaseFunction::BounceOut},
                                           EaseCase{"ExpOut", &EaseFunction::ExpOut}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Vellum::Tweens::testing
