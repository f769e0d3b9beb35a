// The bot: its aim rules on their own (scores to a chosen angle, angle to a pointer position the
// launcher reads back as that angle), the gestures it plays into a scripted input source, and in
// the shooting scene the whole path from the field to a fired volley and a pressed booster.

#include "app/bot/Bot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Host.h"
#include "engine/core/Random.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "gameplay/MultiplierBooster.h"
#include "tests/gameplay/ShootingFixture.h"

namespace hexfall {
namespace {

using Candidate = Bot::AimCandidate;

// --- Choosing ---------------------------------------------------------------------------------

/// A shot that strikes a lone bubble of another colour, number 5, in row 0 of a high field.
Candidate Hit(float angle) {
    // The starting point for most cases: With changes just the fields a case is about, so two
    // candidates differ in those and in the angle alone. Fields not set here, such as bursts,
    // falls and reflections, keep the defaults of AimCandidate.
    Candidate c;
    c.angle = angle;
    c.hitsBubble = true;
    c.lowered = 1;
    c.struckResistance = 5;
    c.balls = 1;
    return c;
}

// Sets the angle and nothing else, so that this counts as a miss rests on the default of
// hitsBubble.
Candidate Miss(float angle) {
    Candidate c;
    c.angle = angle;
    return c;
}

// The candidate comes in by value, so `change` edits a copy and the result can be written straight
// into a list of candidates.
template <class F>
Candidate With(Candidate c, F change) {
    change(c);
    return c;
}

// The angle doubles as the identity of a shot: the test compares the chosen angle, not the index,
// so the angles within one case must differ. The name becomes part of the test's name, where
// GoogleTest accepts letters, digits and underscores and wants no duplicates.
struct ChoiceCase {
    const char* name;
    std::vector<Candidate> candidates;
    float expectedAngle;
};

class BotChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(BotChoiceTest, PicksTheMostDamagingShot) {
    const ChoiceCase& c = GetParam();
    // The seed has no bearing on the result as long as each case has one clear winner, since
    // Choose draws a number only to break a tie.
    engine::Random random(7);
    std::optional<std::size_t> chosen = Bot::Choose(c.candidates, Bot::AimWeights{}, random);
    // Must stop the test here, because reading an empty optional on the next line is undefined
    // behaviour.
    ASSERT_TRUE(chosen.has_value());
    EXPECT_FLOAT_EQ(c.candidates[*chosen].angle, c.expectedAngle);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BotChoiceTest,
    ::testing::Values(
        ChoiceCase{"AnyHitBeatsAMiss", {Miss(-30), Hit(10), Miss(40)}, 10},
        ChoiceCase{"BiggerSameColourGroup",
                   {Hit(-20), With(Hit(0), [](Candidate& c) { c.lowered = 6; }),
                    With(Hit(20), [](Candidate& c) { c.lowered = 3; })},
                   0},
        ChoiceCase{"LowerNumberOnTheStruckBubble",
                   {Hit(-10), With(Hit(10), [](Candidate& c) { c.struckResistance = 1; })},
                   10},
        ChoiceCase{
            "BurstsCount",
            {With(Hit(-10), [](Candidate& c) { c.lowered = 3; }), With(Hit(10),
                                                                       [](Candidate& c) {
                                                                           // The other shot lowers three bubbles against two
                                                                           // here, but bursts none. Two bursts and a struck
                                                                           // number of 1 instead of 5 must make up for the one
                                                                           // bubble less.
                                                                           c.lowered = 2;
                                                                           c.bursts = 2;
                                                                           c.struckResistance = 1;
                                                                       })},
            10},
        ChoiceCase{"FallingBubblesCount",
                   {With(Hit(-10), [](Candidate& c) { c.bursts = 1; }), With(Hit(10),
                                                                             [](Candidate& c) {
                                                                                 // Both shots lower one bubble and burst one, so the
                                                                                 // four falling bubbles are the whole difference.
                                                                                 c.bursts = 1;
                                                                                 c.falls = 4;
                                                                             })},
                   10},
        ChoiceCase{"DeeperHitWhenTheFieldIsLow",
                   {With(Hit(-10), [](Candidate& c) { c.fieldDepth = 0.9f; }),
                    With(Hit(10),
                         [](Candidate& c) {
                             // Both candidates carry the same fieldDepth, as they are shots at one
                             // field. The first keeps the default depth, so what decides is how
                             // far down the struck bubble sits.
                             c.depth = 0.9f;
                             c.fieldDepth = 0.9f;
                         })},
                   10},
        ChoiceCase{"DangerOutweighsAnEqualLoweringHigherUp",
                   {With(Hit(-10),
                         [](Candidate& c) {
                             c.lowered = 2;
                             c.fieldDepth = 1.0f;
                         }),
                    With(Hit(10),
                         [](Candidate& c) {
                             // This shot lowers one bubble where its rival lowers two, and must
                             // still win: with the field at depth 1.0, striking at the very bottom
                             // is worth more than one extra lowered bubble at the top.
                             c.lowered = 1;
                             c.depth = 1.0f;
                             c.fieldDepth = 1.0f;
                         })},
                   10},
        ChoiceCase{"FewerReflectionsWhenOtherwiseEqual",
                   {With(Hit(-40), [](Candidate& c) { c.reflections = 2; }),
                    With(Hit(40), [](Candidate& c) { c.reflections = 1; })},
                   40},
        ChoiceCase{"AMissWithReflectionsIsStillAMiss",
                   {Miss(-40), With(Hit(40), [](Candidate& c) { c.reflections = 5; })},
                   40}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

// With nothing to choose from the result is an empty optional, not index 0, so a caller has to
// check it before indexing its list.
TEST(BotChoice, NoCandidatesNoChoice) {
    engine::Random random(1);
    EXPECT_FALSE(Bot::Choose({}, Bot::AimWeights{}, random).has_value());
}

TEST(BotChoice, TiesAreBrokenBySeedOnlyAmongTheBest) {
    // Five equal best shots (one a hair lower, inside the tolerance) and two worse ones.
    std::vector<Candidate> candidates;
    // Index and angle are the same number here. Candidates 1 and 5 are then made worse, one by
    // lowering nothing and one by a struck number of 50, which leaves 0, 2, 3, 4 and 6 as the
    // best.
    for (int i = 0; i < 7; ++i) candidates.push_back(Hit(static_cast<float>(i)));
    candidates[1].lowered = 0;
    candidates[5].struckResistance = 50;
    // The small depth gives candidate 4 a slightly different score. It must still count as tied,
    // so scores are compared with a tolerance and not for exact equality.
    candidates[4] = With(Hit(4.0f), [](Candidate& c) { c.depth = 0.004f; });
    const std::set<std::size_t> best = {0, 2, 3, 4, 6};

    // Each call starts a fresh generator and takes all 40 choices from it, so the sequence depends
    // on the seed alone and two calls with one seed can be compared.
    auto picks = [&](std::uint32_t seed) {
        engine::Random random(seed);
        std::vector<std::size_t> out;
        for (int i = 0; i < 40; ++i) out.push_back(*Bot::Choose(candidates, {}, random));
        return out;
    };
    const std::vector<std::size_t> first = picks(3);
    EXPECT_EQ(first, picks(3)) << "same seed, same choices";
    std::set<std::size_t> seen(first.begin(), first.end());
    for (std::size_t i : seen) EXPECT_TRUE(best.count(i)) << "picked a worse shot: " << i;
    // With five equal shots and 40 draws, a single repeated index would mean the draw is not used
    // at all. The seeds are fixed, so the result is the same on every run.
    EXPECT_GT(seen.size(), 1u) << "ties should not always go the same way";
    EXPECT_NE(first, picks(4));
}

TEST(BotChoice, AClearWinnerDrawsNothing) {
    // Two generators with the same seed stay in step as long as neither is drawn from. Only `used`
    // is handed to Choose, so equal next values afterwards prove that it took none.
    engine::Random used(9);
    engine::Random untouched(9);
    std::vector<Candidate> candidates = {Hit(0), With(Hit(5), [](Candidate& c) { c.lowered = 4; })};
    ASSERT_EQ(Bot::Choose(candidates, {}, used), std::optional<std::size_t>(1));
    EXPECT_EQ(used.NextRaw(), untouched.NextRaw()) << "the game's random sequence was disturbed";
}

TEST(BotAngles, EvenFanInsideTheLimits) {
    // The margin is taken off both ends: 65 - 2 = 63, so the fan runs from -63 to 63. Its 126
    // degrees are split into 60 gaps of 2.1, which puts index 30 at -63 + 30 * 2.1 = 0.
    const std::vector<float> angles = Bot::CandidateAngles(61, 65.0f, 2.0f);
    ASSERT_EQ(angles.size(), 61u);
    EXPECT_FLOAT_EQ(angles.front(), -63.0f);
    EXPECT_FLOAT_EQ(angles.back(), 63.0f);
    EXPECT_NEAR(angles[30], 0.0f, 1e-4f);
    for (std::size_t i = 1; i < angles.size(); ++i)
        EXPECT_NEAR(angles[i] - angles[i - 1], 2.1f, 1e-4f);

    // One angle leaves no gap to divide the range by, so this case has its own answer: straight
    // up.
    EXPECT_EQ(Bot::CandidateAngles(1, 65.0f, 2.0f), std::vector<float>{0.0f});
    EXPECT_TRUE(Bot::CandidateAngles(0, 65.0f, 2.0f).empty());
    // Here 1 - 2 would give a negative limit and turn the fan round. The range shrinks to zero
    // instead, and the requested count is kept, with each angle pointing straight up.
    const std::vector<float> narrow = Bot::CandidateAngles(3, 1.0f, 2.0f);
    EXPECT_EQ(narrow, (std::vector<float>{0.0f, 0.0f, 0.0f})) << "a margin wider than the range";
}

// --- Angle to screen point --------------------------------------------------------------------

struct GeometryCase {
    const char* name;
    Bot::AimGeometry geometry;
};

Bot::AimGeometry MakeGeometry(engine::Vec2 center, engine::Vec2 spawn, engine::Vec2 screen,
                              float minCenter = 1.0f, float minLauncher = 1.0f) {
    // maxAngle and edgeMargin stay at their defaults, and the tests read them back from the
    // geometry instead of repeating the numbers. The dead zones default to 1, small enough to play
    // no part unless a case widens them.
    Bot::AimGeometry g;
    g.center = center;
    g.spawn = spawn;
    g.screenSize = screen;
    g.minCenterDistance = minCenter;
    g.minLauncherDistance = minLauncher;
    return g;
}

class BotAimPointTest : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(BotAimPointTest, EveryCandidateAngleRoundTripsThroughTheLaunchersFormula) {
    const Bot::AimGeometry& g = GetParam().geometry;
    // A share of 1 asks for the far end of the usable ray and 0 for the near end. Both ends are
    // included because that is where the point lies closest to the screen's edge or to a dead
    // zone.
    for (float share : {1.0f, 0.85f, 0.3f, 0.0f}) {
        // The margin of 2 degrees keeps the candidates off the limit itself, where rounding on the
        // way to a screen point and back could push an angle past maxAngle.
        for (float angle : Bot::CandidateAngles(61, g.maxAngle, 2.0f)) {
            std::optional<engine::Vec2> p = Bot::AimPoint(angle, g, share);
            ASSERT_TRUE(p.has_value()) << "angle " << angle << " share " << share;
            // The angle is measured from the centre, not from the spawn point. A point placed
            // along a ray from the spawn would fail here whenever the two differ.
            EXPECT_NEAR(Bot::AngleOf(*p, g.center), angle, 2e-3f) << "share " << share;
            EXPECT_TRUE(Bot::IsLaunchable(*p, g));
            // The small allowance is for float rounding when the point lies exactly on the margin.
            // The lower edge needs no such check, since the point must be above the launcher
            // anyway.
            EXPECT_GE(p->x, g.edgeMargin - 1e-3f);
            EXPECT_LE(p->x, g.screenSize.x - g.edgeMargin + 1e-3f);
            EXPECT_LE(p->y, g.screenSize.y - g.edgeMargin + 1e-3f);
            // The press frame compares with the spawn point, the later ones with the centre.
            EXPECT_GT(p->y, g.spawn.y);
            // Which of the two heights binds depends on the geometry. With the centre at 120 and
            // the spawn at 180 it is the spawn; with the centre at 300 and the spawn at 240 it is
            // the centre. Testing one alone would let the other case slip through.
            EXPECT_GT(p->y, g.center.y);
            EXPECT_GE(engine::Vec2::Distance(*p, g.center), g.minCenterDistance);
            EXPECT_GE(engine::Vec2::Distance(*p, g.spawn), g.minLauncherDistance);
        }
    }
}

TEST_P(BotAimPointTest, FartherShareIsFartherAlongTheSameRay) {
    const Bot::AimGeometry& g = GetParam().geometry;
    // That both points lie on the ray for the angle is covered by the round trip above. What is
    // checked here is that a larger share gives a larger distance from the centre.
    for (float angle : {-50.0f, 0.0f, 33.0f}) {
        std::optional<engine::Vec2> nearPoint = Bot::AimPoint(angle, g, 0.3f);
        std::optional<engine::Vec2> farPoint = Bot::AimPoint(angle, g, 0.9f);
        ASSERT_TRUE(nearPoint && farPoint);
        EXPECT_LT(engine::Vec2::Distance(*nearPoint, g.center),
                  engine::Vec2::Distance(*farPoint, g.center));
    }
}

TEST_P(BotAimPointTest, AnglesBeyondTheLimitHaveNoPoint) {
    const Bot::AimGeometry& g = GetParam().geometry;
    // An angle past the limit is refused, not pulled back to the limit, on both sides and by as
    // little as 0.01 degrees. At 120 degrees the ray even points downwards.
    EXPECT_FALSE(Bot::AimPoint(g.maxAngle + 0.01f, g, 0.8f).has_value());
    EXPECT_FALSE(Bot::AimPoint(-g.maxAngle - 0.01f, g, 0.8f).has_value());
    EXPECT_FALSE(Bot::AimPoint(120.0f, g, 0.8f).has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Geometries, BotAimPointTest,
    ::testing::Values(
        GeometryCase{"PortraitSpawnAboveCentre",
                     MakeGeometry({540, 120}, {540, 180}, {1080, 1920})},
        GeometryCase{"SpawnBelowCentre", MakeGeometry({540, 300}, {540, 240}, {1080, 1920})},
        GeometryCase{"OffCentreLauncher", MakeGeometry({200, 150}, {200, 200}, {1080, 1920})},
        GeometryCase{"WideDeadZones",
                     MakeGeometry({540, 120}, {540, 180}, {1080, 1920}, 150.0f, 120.0f)},
        GeometryCase{"SmallScreen", MakeGeometry({160, 40}, {160, 60}, {320, 480})}),
    [](const ::testing::TestParamInfo<GeometryCase>& info) {
        return std::string(info.param.name);
    });

// Each case leaves the usable part of the ray empty in a different way. A dead zone of 5000 is
// longer than the screen's diagonal of about 2200. From x = -50 a ray at angle 0 goes straight up
// and stays at -50, so it never enters the screen.
TEST(BotAimPoint, NoRoomAboveTheLauncherMeansNoPoint) {
    // The centre sits so close to the top edge that nothing above it stays on screen.
    EXPECT_FALSE(Bot::AimPoint(0.0f, MakeGeometry({540, 1910}, {540, 1900}, {1080, 1920}), 0.8f));
    // The dead zone reaches past the screen's edge.
    EXPECT_FALSE(Bot::AimPoint(
        0.0f, MakeGeometry({540, 120}, {540, 180}, {1080, 1920}, 5000.0f, 1.0f), 0.8f));
    // A launcher off the side of the screen.
    EXPECT_FALSE(Bot::AimPoint(0.0f, MakeGeometry({-50, 120}, {-50, 180}, {1080, 1920}), 0.8f));
}

TEST(BotAimPoint, LaunchableFollowsTheLaunchersLimits) {
    const Bot::AimGeometry g = MakeGeometry({540, 120}, {540, 180}, {1080, 1920}, 10.0f, 10.0f);
    EXPECT_TRUE(Bot::IsLaunchable({540, 900}, g));
    // The point is above the centre at 120 but under the spawn at 180, so the height test has to
    // look at the spawn as well.
    EXPECT_FALSE(Bot::IsLaunchable({540, 150}, g)) << "below the spawn point: a SLING press";
    // Only 5 above the spawn, whose dead zone is 10. It is 65 from the centre, so the centre's
    // dead zone cannot be what refuses it.
    EXPECT_FALSE(Bot::IsLaunchable({540, 185}, g)) << "inside the spawn point's dead zone";
    // Seen from the centre this is 460 across and 80 up, about 80 degrees from the vertical.
    EXPECT_FALSE(Bot::IsLaunchable({1000, 200}, g)) << "beyond the largest angle";
    EXPECT_FALSE(Bot::IsLaunchable({540, 2000}, g)) << "off the screen";
}

// --- Gestures ---------------------------------------------------------------------------------

TEST(BotGesture, PressMovesAlongTheRayThenReleaseWhereItEnds) {
    const engine::Vec2 press{500, 800};
    const engine::Vec2 release{480, 900};
    const std::vector<Bot::PointerStep> steps = Bot::AimGesture(press, release, 4);
    // Four moves make six steps: the press, four held positions and the release.
    ASSERT_EQ(steps.size(), 6u);
    EXPECT_TRUE(steps.front().down);
    EXPECT_EQ(steps.front().position, press);
    // The bounds leave out the press at the front and the release at the back, so the loop sees
    // the held moves alone.
    for (std::size_t i = 1; i + 1 < steps.size(); ++i) {
        EXPECT_TRUE(steps[i].down);
        const engine::Vec2 along = steps[i].position - press;
        // A cross product near zero puts the step on the line from press to release. The positive
        // dot product below shows that it has already left the press point and lies towards the
        // release.
        EXPECT_NEAR(engine::Vec2::Cross(along, release - press), 0.0f, 1e-2f) << "off the line";
        EXPECT_GT(engine::Vec2::Dot(along, release - press), 0.0f);
    }
    // The last held step already stands on the release point, so the finger lifts without moving
    // and the angle cannot change in the release frame.
    EXPECT_EQ(steps[steps.size() - 2].position, release);
    EXPECT_FALSE(steps.back().down);
    EXPECT_EQ(steps.back().position, release);

    // Zero moves are raised to one, giving press, move and release. Without a held move the
    // pointer would jump from the press point to the release point in the lifting frame.
    EXPECT_EQ(Bot::AimGesture(press, release, 0).size(), 3u) << "at least one held move";
}

/// A scene with only the input system and the bot: what the bot scripts is what the input
/// system reports, frame by frame.
class BotInputTest : public ::testing::Test {
protected:
    BotInputTest() {
        auto source = std::make_unique<engine::ScriptedInputSource>();
        // The raw pointer has to be taken before the move, which leaves `source` empty. It stays
        // usable only while the input system keeps the source alive.
        script = source.get();
        input = &scene.AddSystem<engine::InputSystem>(std::move(source));
        scene.Build([&](engine::Scene& s) { bot = &s.CreateObject("Bot").AddComponent<Bot>(); });
    }

    struct Frame {
        bool pressed, held, released;
        engine::Vec2 position;
    };
    // The state is read after the frame has run, so a Frame holds what the input system polled in
    // that frame, not what the bot scripted during it.
    Frame Run() {
        host.RunFrame();
        return {input->PointerPressed(), input->PointerHeld(), input->PointerReleased(),
                input->PointerPosition()};
    }

    engine::Host host;
    // Refers into `host`, so it must be declared after it: members are initialised in the order of
    // declaration.
    engine::Scene& scene = host.GetScene();
    engine::ScriptedInputSource* script = nullptr;
    engine::InputSystem* input = nullptr;
    Bot* bot = nullptr;
};

TEST_F(BotInputTest, FindsTheScriptedSourceAndPlaysOneStepPerFrame) {
    // Nobody hands this bot an input source, so it finds the scripted one by itself, and it needs
    // a frame to do so.
    host.RunFrame();
    EXPECT_EQ(bot->Input(), script);

    const engine::Vec2 press{500, 800};
    const engine::Vec2 release{480, 900};
    // Three moves make five steps, one for each frame from the press on. The loop below runs three
    // times to match.
    bot->PlayGesture(Bot::AimGesture(press, release, 3));
    EXPECT_TRUE(bot->Busy());

    // The step scripted in one frame's update is what the next frame polls.
    Frame f = Run();
    EXPECT_FALSE(f.held) << "nothing reaches the input before the next frame";
    f = Run();
    EXPECT_TRUE(f.pressed);
    EXPECT_TRUE(f.held);
    EXPECT_EQ(f.position, press);
    engine::Vec2 last = press;
    for (int i = 0; i < 3; ++i) {
        f = Run();
        EXPECT_FALSE(f.pressed);
        EXPECT_TRUE(f.held) << "move " << i;
        EXPECT_FALSE(f.released);
        EXPECT_GT(engine::Vec2::Distance(f.position, press), engine::Vec2::Distance(last, press));
        last = f.position;
    }
    EXPECT_EQ(last, release);
    f = Run();
    EXPECT_TRUE(f.released);
    EXPECT_FALSE(f.held);
    EXPECT_EQ(f.position, release);
    // The bot is free again by the frame in which the release is reported, so a caller that waits
    // on Busy loses no further frame.
    EXPECT_FALSE(bot->Busy());

    f = Run();
    EXPECT_FALSE(f.pressed || f.held || f.released) << "nothing after the gesture";
    EXPECT_EQ(script->PendingFrames(), 0u);
    // Only shots the bot aims itself are counted; a gesture passed in from outside leaves the
    // statistics alone.
    EXPECT_EQ(bot->Stats().shotsFired, 0) << "a played gesture is no aimed shot";
}

TEST_F(BotInputTest, UnknownButtonNameIsRefused) {
    host.RunFrame();
    // The refusal shows in the return value, and the tap counter stays at zero.
    EXPECT_FALSE(bot->TapNamedButton("no such button"));
    host.RunFrames(3);
    EXPECT_FALSE(input->PointerHeld());
    EXPECT_EQ(bot->Stats().buttonTaps, 0);
}

// --- In the shooting scene --------------------------------------------------------------------

using shooting::BLUE;
using shooting::GREEN;
using shooting::RED;

// Tests build up in a fixed order: optional UI and booster first, then StartGame, then the field,
// and the bot is switched on last. Enabled earlier, it could aim at the random field of the new
// game.
class BotSceneTest : public shooting::ShootingFixture {
protected:
    Bot* bot = nullptr;
    // Stays null unless a test calls MakeBooster, just as `ui` stays null without AddUI, so the
    // plain tests also cover a bot that has neither.
    MultiplierBooster* booster = nullptr;
    engine::ui::Button* boosterButton = nullptr;
    engine::ui::UISystem* ui = nullptr;

    void BuildExtra(engine::Scene& s) override {
        bot = &s.CreateObject("Bot").AddComponent<Bot>();
        bot->SetInput(script);
        bot->SetLauncher(launcher);
        bot->SetBubbleGrid(grid);
        bot->SetGameManager(gm);
        // Off until a test has laid out its field: a new game first builds a random one.
        bot->SetEnabled(false);
    }

    /// A UI system on the reference screen (the camera's, with no renderer).
    void AddUI() {
        ui = &scene.AddSystem<engine::ui::UISystem>(scene);
        ui->SetScreenSize({1080, 1920});
    }

    engine::GameObject& MakeCanvas() {
        // Build runs the function before it returns, so the pointer is set by the time it is
        // dereferenced below. The object itself belongs to the scene.
        engine::GameObject* canvas = nullptr;
        scene.Build([&](engine::Scene& s) {
            canvas = &s.CreateObject("canvas");
            canvas->AddComponent<engine::ui::RectTransform>();
            canvas->AddComponent<engine::ui::Canvas>();
        });
        return *canvas;
    }

    /// An element centred at `position` (pixels from the screen's centre) of `size`.
    engine::GameObject& MakeElement(engine::GameObject& parent, const char* name,
                                    engine::Vec2 position, engine::Vec2 size) {
        engine::GameObject* o = nullptr;
        scene.Build([&](engine::Scene& s) {
            o = &s.CreateObject(name, &parent.GetTransform());
            auto& rect = o->AddComponent<engine::ui::RectTransform>();
            rect.SetSizeDelta(size);
            rect.SetAnchoredPosition(position);
            // The popup and the panel in later tests have nothing but this Image, and that is
            // enough for them to cover a button or to count as UI under the pointer.
            o->AddComponent<engine::ui::Image>();
        });
        return *o;
    }

    /// The booster, its button at the bottom-left of the screen when there is a canvas.
    void MakeBooster(engine::GameObject* canvas) {
        engine::GameObject* buttonObject =
            canvas ? &MakeElement(*canvas, "BoosterButton", {-440, -860}, {150, 150}) : nullptr;
        scene.Build([&](engine::Scene& s) {
            // Without a canvas the button has no rectangle on the screen, so the bot cannot reach
            // it with a pointer tap.
            if (!buttonObject) buttonObject = &s.CreateObject("BoosterButton");
            boosterButton = &buttonObject->AddComponent<engine::ui::Button>();
            booster = &s.CreateObject("Booster").AddComponent<MultiplierBooster>();
            booster->SetGameManager(gm);
            booster->SetLauncher(launcher);
            booster->bubblesScoreCount = 10;
            booster->button = boosterButton;
        });
        host.RunFrame();  // the booster's first frame subscribes to its button
        bot->SetBooster(booster);
    }

    /// The red group on the right of row 3 and two lone bubbles elsewhere, number 3 each.
    std::vector<Bubble*> LayOutField() {
        // The four reds touch one another and form one colour group. They are returned so that a
        // test can check afterwards what a volley did to each of them.
        std::vector<Bubble*> reds = {Place(Index(3, 5), RED), Place(Index(3, 6), RED),
                                     Place(Index(3, 7), RED), Place(Index(2, 6), RED)};
        Place(Index(3, 1), BLUE);
        Place(Index(2, 3), GREEN);
        Sync();
        // Comes after Sync, so the bot's first look already finds the complete field.
        bot->SetEnabled(true);
        return reds;
    }

    /// Frames until the bot has seen `volleys` volleys, or about `seconds`.
    bool RunUntilVolleys(int volleys, float seconds = 3.0f) {
        return RunUntil([&] { return bot->Stats().volleys >= volleys; }, seconds);
    }
};

/// A struck bubble in row 5 hanging from the ceiling by a blue chain, holding two green
/// bubbles at its left; the shot goes straight at its centre.
class BotEvaluateTest : public BotSceneTest {
protected:
    static constexpr int STRUCK_ROW = 5;
    static constexpr int STRUCK_COLUMN = 3;

    Bubble* struck = nullptr;
    std::vector<Bubble*> chain;

    void LayOut(engine::Color struckColor, int struckNumber) {
        // One test lays out several fields in turn, so the bubbles of the case before have to go
        // first.
        EmptyField();
        const int index = Index(STRUCK_ROW, STRUCK_COLUMN);
        struck = Place(index, struckColor, struckNumber);
        // Climbs one row per pass from the struck bubble to the ceiling. Neighbours 0 and 1 are
        // the two cells above, and a negative index means there is no cell, so it falls back from
        // 1 to 0. From row 5 this places blue bubbles in rows 4, 3, 2, 1 and 0.
        for (int up = index; grid->GetRowIndex(up) > 0;) {
            const NeighborIndexes n = grid->GetNeighborsIndexes(up);
            up = n[1] >= 0 ? n[1] : n[0];
            chain.push_back(Place(up, BLUE, 9));
        }
        // On the side away from the chain, so that only the struck bubble holds them.
        const int left = grid->GetNeighborsIndexes(index)[2];
        Place(left, GREEN, 9);
        Place(grid->GetNeighborsIndexes(left)[2], GREEN, 9);
        Sync();
    }

    /// The bot's reading of a shot aimed at the centre of the struck bubble.
    Bot::AimCandidate ShootAtStruck(engine::Color color, int balls) {
        const engine::Vec3 from = spawn->Position();
        const engine::Vec3 to = struck->GetTransform().Position();
        // Angles are measured from straight up and grow to the left, hence the minus sign: a
        // target one unit right and one unit up is at -45 degrees. The arguments of atan2 are
        // swapped for the same reason, x first.
        const float angle = -std::atan2(to.x - from.x, to.y - from.y) * engine::kRadToDeg;
        const engine::Vec3 direction = Trajectory::DirectionOf(angle);
        TrajectoryPath path = trajectory->UpdatePhysicRay(
            direction, color, from + direction * Trajectory::START_OFFSET);
        // A local copy, so the colour and ball count set for this reading leave the game's own run
        // unchanged.
        RunState run = gm->Run();
        run.launcherColor = color;
        run.ballsLaunchCount = balls;
        return bot->Evaluate(run, angle, path);
    }
};

TEST_F(BotEvaluateTest, ReadsWhatTheVolleyWouldDoToTheField) {
    struct Case {
        const char* name;
        engine::Color struckColor;
        int struckNumber;
        engine::Color shot;
        int balls;
        int lowered, bursts, falls;
    };
    // `lowered` counts bubbles, not points: two balls on a 3 still give 1, with no burst and so
    // nothing falling. Three balls on a 3 are just enough to burst it. In the last case the struck
    // blue and its five chain bubbles make 6 lowered, but the chain carries 9 each, so only the
    // struck one bursts and the two greens fall.
    const Case cases[] = {
        {"burst frees the hangers", RED, 1, RED, 1, 1, 1, 2},
        {"other colour bursts too", RED, 1, BLUE, 1, 1, 1, 2},
        {"too strong to burst", RED, 3, RED, 2, 1, 0, 0},
        {"a volley that outnumbers it", RED, 3, RED, 3, 1, 1, 2},
        {"same colour lowers the chain", BLUE, 1, BLUE, 1, 1 + STRUCK_ROW, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // LayOut appends to the chain, so without this the second case would hold ten entries,
        // five of them from the field before.
        chain.clear();
        LayOut(c.struckColor, c.struckNumber);
        ASSERT_EQ(chain.size(), static_cast<std::size_t>(STRUCK_ROW));
        const Bot::AimCandidate r = ShootAtStruck(c.shot, c.balls);
        EXPECT_TRUE(r.hitsBubble);
        EXPECT_EQ(r.reflections, 0);
        EXPECT_EQ(r.struckResistance, c.struckNumber);
        EXPECT_EQ(r.lowered, c.lowered);
        EXPECT_EQ(r.bursts, c.bursts);
        EXPECT_EQ(r.falls, c.falls);
        // Depth is the row as a share of the last row, 0 at the ceiling and 1 at the bottom. The
        // struck bubble and the greens beside it are in the lowest occupied row, so the depth of
        // the field is the same value.
        EXPECT_NEAR(r.depth, STRUCK_ROW / float(ROWS - 1), 1e-5f);
        EXPECT_NEAR(r.fieldDepth, STRUCK_ROW / float(ROWS - 1), 1e-5f);
    }
}

TEST_F(BotEvaluateTest, AShotIntoAnEmptyFieldIsAMiss) {
    EmptyField();
    Sync();
    const float angle = 60.0f;
    const engine::Vec3 direction = Trajectory::DirectionOf(angle);
    TrajectoryPath path = trajectory->UpdatePhysicRay(
        direction, RED, spawn->Position() + direction * Trajectory::START_OFFSET);
    ASSERT_GE(path.points.size(), 3u) << "expected a reflection off the left wall";
    RunState run = gm->Run();
    run.launcherColor = RED;
    run.ballsLaunchCount = 1;
    const Bot::AimCandidate r = bot->Evaluate(run, angle, path);
    EXPECT_FALSE(r.hitsBubble);
    EXPECT_EQ(r.lowered, 0);
    // The first and last points of the path are its start and its end; each point between them is
    // a reflection. Three points therefore mean one reflection.
    EXPECT_EQ(r.reflections, static_cast<int>(path.points.size()) - 2);
    // The weight for a miss is the ceiling here: reflections may pull the score below it, but must
    // not lift it above. The small term allows for rounding.
    EXPECT_LT(Bot::Score(r, {}), Bot::AimWeights{}.miss + 1e-4f);
}

TEST_F(BotSceneTest, WaitsWhileTheLauncherIsInactive) {
    bot->SetEnabled(true);
    // No game has been started, which is what keeps the launcher inactive.
    ASSERT_FALSE(launcher->Active());
    host.RunFrames(30);
    EXPECT_FALSE(input->PointerHeld());
    EXPECT_EQ(script->PendingFrames(), 0u);
    EXPECT_EQ(bot->Stats().shotsFired, 0);
}

TEST_F(BotSceneTest, AimsAtTheSameColourGroupAndFiresThroughTheLauncher) {
    StartGame(RED);
    const std::vector<Bubble*> reds = LayOutField();

    // Watch the launcher while the finger is down: it must read the bot's angle.
    bool sawPreview = false;
    // A value no shot can have, so the comparison below fails if the launcher was never seen
    // dragging.
    float heldAngle = 1000.0f;
    ASSERT_TRUE(RunUntil(
        [&] {
            // RunUntil asks this condition again as frames pass, so it also serves as the watcher.
            // The angle is overwritten each time, which leaves the one from the last held frame to
            // compare with the bot's.
            if (input->PointerHeld() && launcher->ControlType() == Launcher::CONTROL_TYPE::DRAG) {
                sawPreview = sawPreview || !launcher->Path().points.empty();
                heldAngle = launcher->Angle();
            }
            return bot->Stats().volleys == 1;
        },
        3.0f));
    EXPECT_TRUE(sawPreview);
    EXPECT_NEAR(heldAngle, bot->LastAngle(), 0.01f);
    EXPECT_LT(bot->LastAngle(), 0.0f) << "the group is on the right";
    EXPECT_EQ(bot->Stats().shotsFired, 1);
    EXPECT_EQ(bot->Stats().ballsFired, 1);
    EXPECT_EQ(bot->Stats().maxBallsPerVolley, 1);

    // The bot counts a volley while its balls are still flying, so the numbers on the bubbles can
    // be read only after the volley has ended.
    ASSERT_TRUE(RunUntil([&] { return !launcher->IsVolleyRunning(); }, 2.0f));
    RunSeconds(0.5f);
    // Every red started at 3 and one ball was fired. The ball strikes one of them, and the whole
    // colour group goes down by one with it.
    for (Bubble* b : reds) EXPECT_EQ(b->CurrentResistance(), 2) << "cell " << b->Index();
    EXPECT_EQ(bot->Stats().cancelledShots, 0);
}

TEST_F(BotSceneTest, KeepsPlayingTurnAfterTurn) {
    StartGame(RED);
    LayOutField();
    ASSERT_TRUE(RunUntilVolleys(3, 12.0f)) << "volleys " << bot->Stats().volleys;
    EXPECT_EQ(bot->Stats().shotsFired, 3);
    EXPECT_EQ(bot->Stats().cancelledShots, 0);
    EXPECT_GE(gm->WavesCount(), 3);
}

TEST_F(BotSceneTest, PressesAReadyBoosterBeforeAimingWithoutUI) {
    MakeBooster(nullptr);
    StartGame(RED);
    LayOutField();
    // The bot is already enabled, but no frame has run since, so the booster is full the first
    // time the bot looks at it.
    booster->ManualFill();
    ASSERT_TRUE(booster->IsReady());

    ASSERT_TRUE(RunUntilVolleys(1));
    EXPECT_EQ(bot->Stats().boosterTaps, 1);
    EXPECT_EQ(bot->Stats().maxBallsPerVolley, 2) << "the booster doubles the volley";
}

TEST_F(BotSceneTest, TapsTheBoosterOnItsScreenRectangle) {
    AddUI();
    engine::GameObject& canvas = MakeCanvas();
    MakeBooster(&canvas);
    std::vector<engine::Vec2> clicksAt;
    // Declared after `clicksAt`, so the subscription is dropped before the vector its handler
    // writes to.
    engine::ScopedSubscription click(
        boosterButton->OnClick.Subscribe([&] { clicksAt.push_back(input->PointerPosition()); }));
    StartGame(RED);
    LayOutField();
    booster->ManualFill();

    ASSERT_TRUE(RunUntilVolleys(1));
    ASSERT_EQ(clicksAt.size(), 1u);
    // The element is placed from the middle of the screen, so the button's centre is at 540 - 440
    // = 100 and 960 - 860 = 100. The tap has to land there and not merely somewhere on the button.
    EXPECT_NEAR(clicksAt[0].x, 100.0f, 0.5f);
    EXPECT_NEAR(clicksAt[0].y, 100.0f, 0.5f);
    EXPECT_EQ(bot->Stats().maxBallsPerVolley, 2);
    EXPECT_EQ(bot->Stats().cancelledShots, 0) << "the tap must not be taken for a shot";
}

TEST_F(BotSceneTest, CoveredBoosterIsNotTappedAndTheBotStillShoots) {
    AddUI();
    engine::GameObject& canvas = MakeCanvas();
    MakeBooster(&canvas);
    // It shares the button's centre and is twice its size, so no part of the button is left to
    // tap.
    MakeElement(canvas, "popup", {-440, -860}, {300, 300});  // drawn above the button
    StartGame(RED);
    LayOutField();
    booster->ManualFill();

    ASSERT_TRUE(RunUntilVolleys(1));
    EXPECT_EQ(bot->Stats().boosterTaps, 0);
    EXPECT_FALSE(gm->BoosterActivated());
    EXPECT_EQ(bot->Stats().maxBallsPerVolley, 1);
}

// The panel is 1000 high and centred 460 above the middle of the screen, so it covers everything
// from y = 920 to the top at full width. The bot has to aim with points below that, though points
// farther out are free of its other limits.
TEST_F(BotSceneTest, NeverPutsTheFingerDownOnUI) {
    AddUI();
    engine::GameObject& canvas = MakeCanvas();
    // A panel over the upper part of the screen, where the bot would rather reach.
    MakeElement(canvas, "panel", {0, 460}, {1080, 1000});
    StartGame(RED);
    LayOutField();

    int heldFrames = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            // The release frame counts too: a finger lifted over the panel would be as wrong as
            // one put down there.
            if (input->PointerHeld() || input->PointerReleased()) {
                ++heldFrames;
                EXPECT_FALSE(ui->IsPointerOverUI(input->PointerPosition()))
                    << input->PointerPosition().x << ", " << input->PointerPosition().y;
            }
            return bot->Stats().volleys == 2;
        },
        8.0f));
    // Without a held frame the check inside the loop would never run and the test would pass
    // without having tested anything.
    EXPECT_GT(heldFrames, 0);
    EXPECT_EQ(bot->Stats().cancelledShots, 0);
}

TEST_F(BotSceneTest, TapsANamedButton) {
    AddUI();
    engine::GameObject& canvas = MakeCanvas();
    engine::GameObject& leave = MakeElement(canvas, "LeaveButton", {200, 0}, {300, 120});
    engine::ui::Button* button = nullptr;
    scene.Build([&](engine::Scene&) { button = &leave.AddComponent<engine::ui::Button>(); });
    int clicks = 0;
    engine::ScopedSubscription click(button->OnClick.Subscribe([&] { ++clicks; }));
    // The game is not started, so the bot has no shot to make and any pointer input comes from the
    // named tap.
    bot->SetEnabled(true);
    host.RunFrame();

    ASSERT_TRUE(bot->TapNamedButton("LeaveButton"));
    // A step scripted in one frame is polled in the next, and a click needs both a press and a
    // release, so one frame would not be enough.
    host.RunFrames(4);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(bot->Stats().buttonTaps, 1);
    EXPECT_EQ(bot->Stats().shotsFired, 0) << "the launcher is not active";
}

}  // namespace
}  // namespace hexfall
