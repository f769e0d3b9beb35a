// The multiplier booster: filling from bursts and catches, the ready sound, activation and
// cancel through its button, and its ready state following the launcher.

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "gameplay/MultiplierBooster.h"
#include "tests/gameplay/ShootingFixture.h"

namespace hexfall::shooting {
namespace {

// Checks the multiplier booster by raising the session controller's burst and catch events and
// pressing the booster's button, then reading score, gauge, animator flags and the clip on its
// sound channel. The booster is built inside the shared fixture's scene and wired to that scene's
// controller, launcher and sounds. Bursts score at once, while a catch scores only after its
// flight, so helpers run frames before reading a result. Most tests begin with a started game,
// because the booster answers presses only while the launcher is active. Full is 100 points here,
// which makes ten plain catches of 10 points one fill.
class MultiplierBoosterTest : public ShootingFixture {
protected:
    MultiplierBooster* booster = nullptr;
    engine::Animator* animator = nullptr;
    engine::ui::Button* button = nullptr;
    engine::ui::Image* gauge = nullptr;

    // Runs at the end of the fixture's scene build, so the game manager, launcher and sound
    // manager handed over below already exist. The first frame comes later, after the references
    // are in place.
    void BuildExtra(engine::Scene& s) override {
        engine::GameObject& o = s.CreateObject("Booster");
        o.GetTransform().SetPosition({3.0f, -7.0f, 0.0f});
        animator = &o.AddComponent<engine::Animator>();
        // The controller has a single state and no transitions: the tests read the flags back from
        // the animator, so the parameters must be declared but no animation has to play.
        auto controller =
            engine::AnimatorController::FromJson({{"parameters",
                                                   {{"isShown", "bool"},
                                                    {"isReady", "bool"},
                                                    {"isUsed", "bool"},
                                                    {"Filled", "trigger"}}},
                                                  {"default", "Idle"},
                                                  {"states", {{"Idle", nlohmann::json::object()}}}},
                                                 "booster test controller");
        EXPECT_TRUE(controller) << controller.Error();
        if (controller)
            animator->SetController(
                std::make_shared<const engine::AnimatorController>(controller.Value()));
        booster = &o.AddComponent<MultiplierBooster>();
        booster->bubblesScoreCount = 100;
        gauge = &s.CreateObject("gauge", &o.GetTransform()).AddComponent<engine::ui::Image>();
        booster->progresses = {gauge};
        button = &s.CreateObject("button", &o.GetTransform()).AddComponent<engine::ui::Button>();
        booster->button = button;
        booster->multiplierIcon =
            &s.CreateObject("icon", &o.GetTransform()).AddComponent<engine::ui::Image>();
        booster->readyParticleSystem =
            &s.CreateObject("ready", &o.GetTransform()).AddComponent<engine::ParticleSystem>();
        booster->SetGameManager(gm);
        booster->SetLauncher(launcher);
        booster->SetSoundManager(sound);
    }

    /// A pooled bubble that fell into the collector.
    template <class T = Bubble>
    T* Caught() {
        // An exhausted pool fails the expectation but does not stop the test; the caller then gets
        // null.
        T* b = pool->GetAvailable<T>();
        EXPECT_NE(b, nullptr);
        // The state is set by hand in place of a real fall, so the bubble can be collected right
        // away.
        if (b) b->SetState(Bubble::STATE::CAN_BE_COLLECTED);
        return b;
    }

    /// Raises the catch as the collector does and lets the flight to the icon end.
    void Collect(Bubble* b) {
        gm->OnBubbleCollected.Raise(b);
        // The extra 0.05 s is three frames of margin, so the flight is over and its points are in
        // when this returns.
        RunSeconds(MultiplierBooster::ABSORB_TIME + 0.05f);
    }

    // Tells which clip was last put on the channel, not whether it is still playing. Tests compare
    // clips by pointer.
    const engine::AudioClipPtr& Channel3() const {
        return channels[MultiplierBooster::SOUND_CHANNEL]->Clip();
    }
    /// Puts something else on the booster's channel, so that a later ready sound shows.
    void MarkChannel3() { sound->PlaySound(sound->UiButton(), MultiplierBooster::SOUND_CHANNEL); }
};

TEST_F(MultiplierBoosterTest, TenCaughtBubblesFillItAndTheReadySoundPlaysOnce) {
    StartGame();
    for (int i = 0; i < 9; ++i) Collect(Caught());
    EXPECT_EQ(booster->CurrentScore(), 90);
    EXPECT_NEAR(gauge->FillAmount(), 0.9f, 1e-5f);
    EXPECT_FALSE(booster->IsReady());
    // The ninth catch leaves the score at 90, one short catch of full. Marking the channel here
    // ties the ready sound to the tenth.
    MarkChannel3();

    Collect(Caught());
    EXPECT_TRUE(booster->IsReady());
    EXPECT_NEAR(gauge->FillAmount(), 1.0f, 1e-5f);
    EXPECT_EQ(Channel3(), sound->UiPowerUpReady());
    EXPECT_TRUE(booster->readyParticleSystem->IsPlaying());

    // The ready clip is still on the channel, so without a new mark a repeated ready sound would
    // look the same as none.
    MarkChannel3();
    Collect(Caught());
    // The eleventh catch adds nothing to 100, then this burst adds 1, giving 101.
    gm->OnBubbleDestroyed.Raise(Caught());
    EXPECT_EQ(Channel3(), sound->UiButton()) << "no second ready sound before a use";
    EXPECT_EQ(booster->CurrentScore(), 101) << "catches stop counting once full, bursts do not";
}

TEST_F(MultiplierBoosterTest, CaughtBubblesFlyIntoTheIconAndGoBackToTheirPool) {
    StartGame();
    Bubble* b = Caught();
    gm->OnBubbleCollected.Raise(b);
    EXPECT_EQ(b->State(), Bubble::STATE::COLLECTED);
    // The two waits bracket the arrival: after 12 frames the bubble is still flying, after 27 it
    // has landed.
    RunSeconds(0.2f);
    EXPECT_TRUE(b->GetGameObject().ActiveSelf());
    EXPECT_EQ(booster->CurrentScore(), 0) << "points come when the bubble arrives";
    RunSeconds(0.25f);
    EXPECT_FALSE(b->GetGameObject().ActiveSelf());
    EXPECT_EQ(booster->CurrentScore(), booster->absorbBubbleScore);
}

TEST_F(MultiplierBoosterTest, MultiplierBubblesScoreMore) {
    StartGame();
    // The event decides the score, not the bubble's state: as bursts these give 5 and 1 with no
    // frame run, while the catch below adds 20, so 6 becomes 26.
    gm->OnBubbleDestroyed.Raise(Caught<MultiplierBubble>());
    EXPECT_EQ(booster->CurrentScore(), 5);
    gm->OnBubbleDestroyed.Raise(Caught());
    EXPECT_EQ(booster->CurrentScore(), 6);
    Collect(Caught<MultiplierBubble>());
    EXPECT_EQ(booster->CurrentScore(), 26);
}

TEST_F(MultiplierBoosterTest, ActivateThenCancelRestoresTheScoreQuietly) {
    StartGame();
    booster->ManualFill();
    ASSERT_TRUE(booster->IsReady());
    // Seven bursts lift the score past full to 107, so a cancel that merely refilled to 100 would
    // be noticed.
    for (int i = 0; i < 7; ++i) gm->OnBubbleDestroyed.Raise(Caught());
    const int score = booster->CurrentScore();
    ASSERT_EQ(score, 107);

    button->Press();
    EXPECT_TRUE(gm->BoosterActivated());
    // One starting ball, doubled by the booster.
    EXPECT_EQ(gm->BallsLaunchCount(), 2);
    EXPECT_EQ(booster->CurrentScore(), 0);
    EXPECT_TRUE(animator->GetBool(MultiplierBooster::b_isBoosterUsed));
    EXPECT_EQ(Channel3(), sound->UiPowerUpActivate());
    EXPECT_TRUE(shaker->IsShaking()) << "the launcher shows the ready effects";

    MarkChannel3();
    button->Press();
    EXPECT_FALSE(gm->BoosterActivated());
    EXPECT_EQ(booster->CurrentScore(), score);
    EXPECT_FALSE(animator->GetBool(MultiplierBooster::b_isBoosterUsed));
    EXPECT_EQ(Channel3(), sound->UiButton()) << "a cancel plays no ready sound";
    EXPECT_FALSE(shaker->IsShaking());
}

TEST_F(MultiplierBoosterTest, EarlyTapIsAnsweredWithAShakeAndASoundAndChangesNothing) {
    StartGame();
    for (int i = 0; i < 5; ++i) Collect(Caught());
    ASSERT_FALSE(booster->IsReady());
    button->Press();
    EXPECT_FALSE(gm->BoosterActivated());
    EXPECT_EQ(booster->CurrentScore(), 50);
    EXPECT_EQ(Channel3(), sound->UiButton2());
    // Read before any frame runs, so the whole shake time is still left.
    EXPECT_FLOAT_EQ(booster->NotReadyShakeLeft(), MultiplierBooster::NOT_READY_SHAKE_TIME);
    RunSeconds(MultiplierBooster::NOT_READY_SHAKE_TIME + 0.05f);
    EXPECT_EQ(booster->NotReadyShakeLeft(), 0.0f) << "the shake runs out on game time";
}

TEST_F(MultiplierBoosterTest, ReadyGlowLightsOnlyWhileTheBoosterCanBeUsed) {
    auto& glow = booster->GetScene().CreateObject("glow").AddComponent<engine::ui::Image>();
    // Starts opaque, so the zero alpha below has to come from the booster.
    glow.SetColor(engine::Color(1, 1, 1, 1));
    booster->readyGlow = &glow;
    StartGame();
    host.RunFrame();
    EXPECT_EQ(glow.GetColor().a, 0.0f) << "empty";
    booster->ManualFill();
    host.RunFrame();
    EXPECT_GT(glow.GetColor().a, 0.25f) << "full and the launcher may aim";
    button->Press();
    host.RunFrame();
    EXPECT_EQ(glow.GetColor().a, 0.0f) << "armed: the glow goes, the volley is doubled";
}

TEST_F(MultiplierBoosterTest, PressesWhileTheLauncherIsInactiveDoNothing) {
    StartGame();
    booster->ManualFill();
    launcher->SetActive(false);
    button->Press();
    EXPECT_FALSE(gm->BoosterActivated());
    // Being ready depends on the score and survives an inactive launcher; the animator's ready
    // flag, tested next, does follow the launcher.
    EXPECT_TRUE(booster->IsReady());
}

TEST_F(MultiplierBoosterTest, ReadyShowsOnlyWhileTheLauncherMayAim) {
    StartGame();
    booster->ManualFill();
    host.RunFrame();
    EXPECT_TRUE(animator->GetBool(MultiplierBooster::b_isBoosterReady));
    launcher->SetActive(false);
    // The flag is refreshed during a frame, so one must run after each launcher change.
    host.RunFrame();
    EXPECT_FALSE(animator->GetBool(MultiplierBooster::b_isBoosterReady));
    launcher->SetActive(true);
    host.RunFrame();
    EXPECT_TRUE(animator->GetBool(MultiplierBooster::b_isBoosterReady));
}

TEST_F(MultiplierBoosterTest, EndOfTurnSpendsTheBoosterAndTheNextFillIsAnnouncedAgain) {
    StartGame();
    booster->ManualFill();
    button->Press();
    ASSERT_TRUE(gm->BoosterActivated());
    gm->EndOfTurn();
    EXPECT_FALSE(gm->BoosterActivated());
    EXPECT_FALSE(animator->GetBool(MultiplierBooster::b_isBoosterUsed));
    MarkChannel3();
    // A second fill can sound again only because the end of the turn spent the first one.
    booster->ManualFill();
    EXPECT_EQ(Channel3(), sound->UiPowerUpReady());
}

TEST_F(MultiplierBoosterTest, TheEndOfATurnCountsBubblesStillOnTheirWayOnce) {
    StartGame();
    Bubble* falling = pool->GetAvailable<Bubble>();
    ASSERT_NE(falling, nullptr);
    // One bubble is still falling and the other is already flying to the icon, so both kinds of
    // pending points are covered.
    falling->SetState(Bubble::STATE::DETACHED);
    MultiplierBubble* flying = Caught<MultiplierBubble>();
    gm->OnBubbleCollected.Raise(flying);
    RunSeconds(0.1f);
    ASSERT_EQ(booster->CurrentScore(), 0);

    gm->EndOfTurn();
    // 0.02 s is 1.2 frames and rounds to one, far too short for the flight to end: the 10 + 20
    // points must come from settling.
    RunSeconds(0.02f);
    const int both = booster->absorbBubbleScore + booster->absorbMultiplierBubbleScore;
    EXPECT_EQ(booster->CurrentScore(), both) << "counted as the turn ends";
    booster->SettleBubblesInFlight();
    EXPECT_EQ(booster->CurrentScore(), both) << "and only once";

    RunSeconds(MultiplierBooster::ABSORB_TIME);
    EXPECT_FALSE(flying->GetGameObject().ActiveSelf()) << "the flight still ends in the icon";
    // The falling bubble is caught only now, after its points were counted, so its arrival must
    // leave 30 unchanged.
    falling->SetState(Bubble::STATE::CAN_BE_COLLECTED);
    Collect(falling);
    EXPECT_EQ(booster->CurrentScore(), both) << "arrivals of counted bubbles add nothing";
    // A new catch after settling scores as usual: 30 + 10 = 40.
    Collect(Caught());
    EXPECT_EQ(booster->CurrentScore(), both + booster->absorbBubbleScore);
}

TEST_F(MultiplierBoosterTest, ShowsAfterTheStartDelayAndHidesAtGameOver) {
    // StartGame would run 2.6 s and pass the moment under test, so the game is started directly.
    // The show has to fall between 2.4 and 2.6 s.
    gm->Retry();
    RunSeconds(2.4f);
    EXPECT_FALSE(animator->GetBool(MultiplierBooster::IS_SHOWN));
    RunSeconds(0.2f);
    EXPECT_TRUE(animator->GetBool(MultiplierBooster::IS_SHOWN));
    // Filled first, so that the zero after game over is a real reset.
    booster->ManualFill();
    gm->GameOver();
    EXPECT_FALSE(animator->GetBool(MultiplierBooster::IS_SHOWN));
    EXPECT_EQ(booster->CurrentScore(), 0);
    gm->ContinueChooseContinue();
    // No frame runs after continuing: this show does not wait for the start delay.
    EXPECT_TRUE(animator->GetBool(MultiplierBooster::IS_SHOWN));
    EXPECT_EQ(booster->CurrentScore(), 0) << "the gauge starts again from zero";
}

TEST_F(MultiplierBoosterTest, GoingHomeCancelsThePendingShow) {
    gm->Retry();
    RunSeconds(1.0f);
    gm->GoToHome();
    // Three seconds in total, well past the 2.6 s by which an uncancelled show would have
    // happened.
    RunSeconds(2.0f);
    EXPECT_FALSE(animator->GetBool(MultiplierBooster::IS_SHOWN));
}

}  // namespace
}  // namespace hexfall::shooting
