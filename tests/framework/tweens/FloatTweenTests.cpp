/*
 * Runs float tweens that find the member to drive by its name, and checks which member they write,
 * when they stop and what is raised when the name is unknown. The names come from a static
 * registry, so each suite registers what it needs in SetUpTestSuite, before its first test. The
 * tests then make a tween, run whole frames of 1/60 s and read the member back. The parameterised
 * suite stops at the lookup itself and runs no frames.
 */
#include "framework/tweens/FloatTween.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/log/Log.h"
#include "engine/log/MemorySink.h"
#include "framework/tweens/EaseFunction.h"
#include "framework/tweens/FloatPropertyRegistry.h"
#include "framework/tweens/FloatTweenException.h"
#include "tests/framework/tweens/TweenTestScene.h"

namespace Vellum::Tweens::testing {

// A property and a field sharing one name: the property must win.
class Dial : public engine::Component {
public:
    float Angle() const { return shown; }
    void SetAngle(float value) {
        shown = value;
        ++writes;
    }
    // Starts at a value that no tween here passes through, so a write to the field instead of the
    // property would show.
    float angle = -99.0f;  // the field of the same name
    float shown = 0.0f;
    int writes = 0;
};

// Only a private field, registered by the class itself.
class Throttle {
public:
    static void RegisterMembers() {
        // The address of a private member can be taken here because this is a member function of
        // the class; the test needs no friend access.
        FloatPropertyRegistry::RegisterField<Throttle>("opening", &Throttle::opening);
    }
    float Opening() const { return opening; }

private:
    float opening = 0.25f;
};

struct Engine {
    // Makes the hierarchy polymorphic, so the class of the object behind an Engine& can be found
    // at run time.
    virtual ~Engine() = default;
};
struct Turbine : Engine {
    float rpm = 100.0f;
};

namespace {

class FloatTweenTest : public TweenScene {
protected:
    static void SetUpTestSuite() {
        FloatPropertyRegistry::RegisterField<Dial>("angle", &Dial::angle);
        FloatPropertyRegistry::RegisterProperty<Dial>("angle", &Dial::Angle, &Dial::SetAngle);
        Throttle::RegisterMembers();
        FloatPropertyRegistry::RegisterField<Turbine>("rpm", &Turbine::rpm);
    }
};

TEST_F(FloatTweenTest, PropertyWinsOverAFieldOfTheSameName) {
    auto& dial = Make("dial").AddComponent<Dial>();
    // Sets the start without SetAngle, so writes stays 0 until the tween itself goes through the
    // setter.
    dial.shown = 10;
    runner.DoFloatTween(&EaseFunction::Linear, dial, "angle", 20, 0.5f);
    Frames(30);
    EXPECT_EQ(dial.shown, 20.0f);
    EXPECT_GT(dial.writes, 0);
    EXPECT_EQ(dial.angle, -99.0f);
}

TEST_F(FloatTweenTest, DrivesAPrivateFieldOfAPlainObjectUntilCleared) {
    Throttle throttle;
    auto tween = runner.DoFloatTween(&EaseFunction::Linear, throttle, "opening", 1.25f, 1.0f);
    // Frame 31 shows 30/60 of the way: 0.25 + 0.5 * (1.25 - 0.25) = 0.75.
    Frames(31);
    EXPECT_NEAR(throttle.Opening(), 0.75f, 1e-4f);
    int finished = 0;
    tween->OnTweenFinished.Subscribe([&](Tween&) { ++finished; });
    runner.ClearTweens(throttle);
    EXPECT_EQ(finished, 1);
    const float held = throttle.Opening();
    // This runs to frame 71, past the 60 frames of the tween, so one still running would have
    // reached 1.25.
    Frames(40);
    EXPECT_EQ(throttle.Opening(), held);
}

TEST_F(FloatTweenTest, FindsMembersOfTheDynamicClassThroughABaseReference) {
    Turbine turbine;
    Engine& base = turbine;
    runner.DoFloatTween(&EaseFunction::Linear, base, "rpm", 300, 0.1f);
    // 0.1 s is 6 frames. The turbine is a local, so its tween has to be over before the test
    // returns.
    Frames(6);
    EXPECT_EQ(turbine.rpm, 300.0f);
}

TEST_F(FloatTweenTest, LogsItsTimeWhenMade) {
    auto sink = std::make_shared<engine::MemorySink>();
    auto id = engine::Log::AddSink(sink);
    auto& dial = Make("dial").AddComponent<Dial>();
    runner.DoFloatTween(&EaseFunction::Linear, dial, "angle", 1, 0.5f);
    // No frame has run yet, so the line must have been written inside DoFloatTween.
    engine::Log::RemoveSink(id);
    EXPECT_TRUE(sink->Contains(engine::LogSeverity::Debug, "DoFloatTween time 0.5"));
}

TEST_F(FloatTweenTest, ComponentDestroyedMidTweenIsDroppedUntouched) {
    auto& holder = Make("holder");
    auto& dial = holder.AddComponent<Dial>();
    auto tween = runner.DoFloatTween(&EaseFunction::Linear, dial, "angle", 5, 1.0f);
    int finished = 0;
    tween->OnTweenFinished.Subscribe([&](Tween&) { ++finished; });
    Frames(5);
    // Only the component goes, its object stays. Unlike ClearTweens, this ends the tween without a
    // finished event.
    scene.Destroy(dial);
    Frames(
        3);  // released at the end of the first of these frames; a write would be a use after free
    EXPECT_TRUE(tween->IsFinished());
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(runner.TotalTweenCount(), 0u);
}

// One failing lookup. The name becomes part of the test's name, so it must be unique and free of
// spaces; make has to throw, and message is compared as a whole.
struct MissingCase {
    const char* name;
    std::function<void(engine::Scene&)> make;
    const char* message;
};

class MissingMemberTest : public TweenScene, public ::testing::WithParamInterface<MissingCase> {
protected:
    static void SetUpTestSuite() {
        // Registered here as well because a filtered run may skip the other suite. When both run
        // in one process, the registry has to accept the repeat.
        FloatPropertyRegistry::RegisterField<Dial>("angle", &Dial::angle);
        FloatPropertyRegistry::RegisterField<Turbine>("rpm", &Turbine::rpm);
    }
};

TEST_P(MissingMemberTest, RaisesTheExactMessageAndRegistersNothing) {
    try {
        GetParam().make(scene);
        FAIL() << "no error raised";
    } catch (const FloatTweenException& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
    EXPECT_EQ(runner.TotalTweenCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Members, MissingMemberTest,
    ::testing::Values(
        MissingCase{"UnknownNameOnAComponent",
                    [](engine::Scene& s) {
                        auto& dial = s.CreateObject("needle").AddComponent<Dial>();
                        TweenManager::Instance(s)->DoFloatTween(&EaseFunction::Linear, dial,
                                                                "speed", 1, 1);
                    },
                    "can't find property speed on needle (Vellum::Tweens::testing::Dial)"},
        MissingCase{"NameOfAnotherClass",
                    [](engine::Scene& s) {
                        // The name rpm is registered, but for Turbine. For a plain object the
                        // message gives the class alone; for a component it also gives the
                        // object's name.
                        Throttle throttle;
                        TweenManager::Instance(s)->DoFloatTween(&EaseFunction::Linear, throttle,
                                                                "rpm", 1, 1);
                    },
                    "can't find property rpm on Vellum::Tweens::testing::Throttle"},
        MissingCase{"NamesAreCaseSensitive",
                    [](engine::Scene&) {
                        Turbine turbine;
                        // Built without a runner, so the constructor itself must do the lookup and
                        // throw.
                        FloatTween tween(&EaseFunction::Linear, turbine, "RPM", 1, 1);
                    },
                    "can't find property RPM on Vellum::Tweens::testing::Turbine"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Vellum::Tweens::testing
