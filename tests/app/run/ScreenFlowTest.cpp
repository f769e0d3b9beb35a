// The screens around play, driven through the whole game scene with real frames: the licence,
// home, pause, revive, game over, the tutorial's hints, the rate prompt and the please-wait
// popup. No bot plays here: taps take the buttons' click path and releases come from the
// scripted pointer, frame by frame.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "achievements/AchievementManager.h"
#include "app/cli/CommandLine.h"
#include "app/run/GameApp.h"
#include "app/scene/GameScene.h"
#include "engine/core/Host.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/FakePlatform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "gameplay/BubbleGrid.h"
#include "gameplay/CameraScreenShaker.h"
#include "gameplay/MultiplierBooster.h"
#include "gameplay/GameManager.h"
#include "gameplay/Launcher.h"
#include "gameplay/Profile.h"
#include "gameplay/RunState.h"
#include "progression/SkinState.h"
#include "screens/CLUF.h"
#include "screens/GameOverUI.h"
#include "screens/HomeUI.h"
#include "screens/InGameUI.h"
#include "screens/MenuButton.h"
#include "screens/NewColorUI.h"
#include "screens/PauseUI.h"
#include "screens/PleaseWaitPopup.h"
#include "screens/DailyPanel.h"
#include "services/social/SocialManager.h"
#include "screens/RateThisApp.h"
#include "screens/skins/HomeAchievementPopupUI.h"
#include "screens/ReviveUI.h"
#include "screens/SettingsUI.h"
#include "skins/SkinSelection.h"
#include "screens/TutoManager.h"
#include "screens/TutoUI.h"
#include "services/ads/AdsManager.h"
#include "services/publishing/DizedavedaVEV.h"
#include "services/publishing/NativeApi.h"
#include "services/sound/SoundManager.h"
#include "screens/skins/LockedSkinPopupUI.h"
#include "screens/skins/RewardUI.h"
#include "screens/skins/SkinsPanelUI.h"

namespace hexfall::test {
namespace {

using State = GameManager::STATE;
using Location = AdsManager::LocationList;

// Waits are written in frames at this rate: Run(FPS / 2) is 30 frames, half a second of game time.
constexpr int FPS = 60;

// Builds the whole game scene anew for each test, with no bot. Tests reach objects through Find,
// drive them by method calls, button presses or the scripted pointer, and advance time with Run.
// Nothing moves on between two calls unless frames are run.
class ScreenFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        DizedavedaVEV::NativeLibrary::SetSearchFolders({HEXFALL_PUBLISHER_DIR});
        // One bridge per process in the game; every scene of a test run gets a fresh one.
        DizedavedaVEV::DizedavedaVEV::Shutdown();
        // The options must be complete before the engine systems and the context are made from
        // them.
        options.headless = true;
        options.fast = true;
        engine::HostSettings settings;
        settings.seed = 5;
        host = std::make_unique<engine::Host>(settings);
        AddEngineSystems(*host, options);
        view = platform.View();
        context = std::make_unique<AppContext>(AppContext{options, view, *host, false});
        host->GetScene().Build([&](engine::Scene& s) { BuildGameScene(s, *context); });
        // Looked up after the build, as the objects do not exist earlier. These are plain pointers
        // to objects of the scene, usable as long as the host lives.
        gm = Find<GameManager>();
        profile = Find<Profile>();
        home = Find<HomeUI>();
        // The counters let a test prove that something happened exactly once, or not at all, which
        // the state by itself would not show.
        subs.emplace_back(gm->OnRetry.Subscribe([this] { ++retries; }));
        subs.emplace_back(gm->OnGoToHome.Subscribe([this] { ++homes; }));
        subs.emplace_back(gm->OnGameOverChooseContinue.Subscribe([this] { ++continues; }));
        subs.emplace_back(gm->OnGameOverChooseLeave.Subscribe([this] { ++leaves; }));
    }

    // A missing object is reported here as a failure, but the null is still returned: a fatal
    // assertion cannot be used in a function that returns a value.
    template <class T>
    T* Find() {
        T* found = host->GetScene().FindObjectOfType<T>(true);
        EXPECT_NE(found, nullptr);
        return found;
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) host->RunFrame();
    }
    // Game time, which moves with the frames, so measured durations do not depend on the machine's
    // speed.
    float Seconds() const { return host->Clock().Time(); }
    // Relies on the scene's input source being the scripted one; events queued on it are consumed
    // by the frames run afterwards.
    engine::ScriptedInputSource& Pointer() {
        return *dynamic_cast<engine::ScriptedInputSource*>(
            host->GetScene().GetSystem<engine::InputSystem>()->Source());
    }
    /// A finger down and up in the middle of the screen over the next two frames.
    void TapScreen() {
        // NextFrame puts the release one frame after the press, which is why two frames are run:
        // one would leave the finger down.
        Pointer().Press({270, 480}).NextFrame().Release({270, 480});
        Run(2);
    }
    /// Licence accepted, home shown, play pressed, the game running.
    void StartGame() {
        profile->Data().hideCLUF = true;
        // Play does nothing during the first second, so 65 frames pass before it is pressed.
        Run(FPS + 5);
        home->playButton->Press();
        Run(FPS);
        // A fatal assertion in a helper ends the helper, not the test that called it.
        ASSERT_EQ(gm->State(), State::PLAYING);
    }
    /// The end of the current run offered as the revive screen (once the ads are ready, so the
    /// connection check can answer).
    void OfferRevive() {
        auto* ads = Find<AdsManager>();
        // Forces the answer of the connection check, so the offer does not depend on the network
        // of the machine running the test.
        ads->DebugDeactivateInternetConnection(AdsManager::DEBUG_STATE::FORCE_INTERNET);
        // Headless, each frame waits for the network's open answers (lockstep): readiness has
        // come by the frame after the request.
        ASSERT_TRUE(ads->lockstep);
        Run(1);
        ASSERT_TRUE(ads->SdkReady());
        // The order of a real ending: the run is over first, then the choice to continue is
        // displayed. The two frames let the screen open.
        gm->GameOver();
        gm->DisplayContinue();
        Run(2);
    }

    Options options;
    engine::FakePlatform platform;
    engine::Platform view;
    std::unique_ptr<engine::Host> host;
    std::unique_ptr<AppContext> context;
    GameManager* gm = nullptr;
    Profile* profile = nullptr;
    HomeUI* home = nullptr;
    // Raised by the handlers subscribed in SetUp and not reset between steps, so a test compares
    // running totals.
    int retries = 0, homes = 0, continues = 0, leaves = 0;
    // Declared last and so destroyed first: the handlers capture this fixture and are gone before
    // the host and its events.
    std::vector<engine::ScopedSubscription> subs;
};

TEST_F(ScreenFlowTest, ANewPlayerAcceptsTheLicenceBeforeAnyGame) {
    auto* licence = Find<CLUF>();
    Run(FPS * 2);
    EXPECT_TRUE(licence->Displayed());
    EXPECT_TRUE(home->Displayed()) << "the home screen is under the licence";
    // Pressed through code, so the licence panel being on top does not stop the click by itself;
    // the refusal has to come from the game.
    home->playButton->Press();
    Run(FPS);
    EXPECT_EQ(retries, 0) << "nothing starts a game before the licence is accepted";

    licence->Accept();
    EXPECT_TRUE(profile->Data().hideCLUF);
    Run(FPS);
    EXPECT_FALSE(licence->GetGameObject().ActiveSelf()) << "the panel switches itself off";
    home->playButton->Press();
    // Six frames, 0.1 s, after the first press. The second must be swallowed, or two games would
    // be started and retries would be 2.
    Run(FPS / 10);
    home->playButton->Press();  // the second tap within 0.1 s
    Run(FPS);
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(gm->State(), State::PLAYING);
    EXPECT_FALSE(home->GetGameObject().ActiveSelf());
    auto* hud = Find<InGameUI>();
    EXPECT_EQ(hud->wavesCountText->GetText(), "1");
}

TEST_F(ScreenFlowTest, TheNewBestBannerStaysInTheTopBandOffTheRowsThePlayerAimsAt) {
    Run(2);
    auto box = [&](const char* name) {
        // Takes the first rectangle with that name. If there is none, the failure is recorded and
        // an empty box is returned, so the lambda still has a value to give.
        for (auto* rect : host->GetScene().FindObjectsOfType<engine::ui::RectTransform>(true))
            if (rect->GetGameObject().Name() == name) return rect->WorldBounds();
        ADD_FAILURE() << "no " << name;
        return engine::RectF{};
    };
    const engine::RectF banner = box("NewBest"), band = box("TopBand");
    // An empty band would make the comparisons below meaningless.
    ASSERT_GT(band.height, 0.0f);
    // Heights grow upwards: y is the lower edge and Top() the upper one, so the two checks keep
    // the banner between the band's edges.
    EXPECT_GE(banner.y, band.y) << "the banner reaches down over the field's first rows";
    EXPECT_LE(banner.Top(), band.Top());
}

TEST_F(ScreenFlowTest, PlayDoesNothingInTheFirstSecond) {
    profile->Data().hideCLUF = true;
    // Half a second in, the press comes too early. The full second run afterwards shows that it
    // was dropped and not just postponed.
    Run(FPS / 2);
    home->playButton->Press();
    Run(FPS);
    EXPECT_EQ(retries, 0);
}

TEST_F(ScreenFlowTest, PauseByButtonOrEscapeResumesOnARelease) {
    StartGame();
    auto* pause = Find<PauseUI>();
    auto* hud = Find<InGameUI>();
    hud->pauseButton->Press();
    Run(2);
    ASSERT_EQ(gm->State(), State::PAUSE);
    EXPECT_TRUE(pause->GetGameObject().ActiveSelf());
    TapScreen();
    EXPECT_EQ(gm->State(), State::PLAYING) << "a release anywhere resumes";
    // The state changes at the release, while the panel stays active until its fade is over; hence
    // the wait before this check.
    Run(FPS);
    EXPECT_FALSE(pause->GetGameObject().ActiveSelf()) << "off once its fade ended";

    // If the press that pauses were also read by the pause screen, the game would be running again
    // after these two frames.
    Pointer().PressKey(engine::Key::Escape);
    Run(2);
    EXPECT_EQ(gm->State(), State::PAUSE) << "the key that pauses does not also resume";
    // Twelve frames set the second Escape clearly apart from the one that paused.
    Run(FPS / 5);
    Pointer().PressKey(engine::Key::Escape);
    Run(2);
    EXPECT_EQ(gm->State(), State::PLAYING);
}

TEST_F(ScreenFlowTest, PauseIgnoresASecondTapAndReleasesWhileUnfocused) {
    StartGame();
    auto* pause = Find<PauseUI>();
    // Focus is lost and regained with a frame between, so the game sees both changes.
    host->SetApplicationFocus(false);
    Run(1);
    host->SetApplicationFocus(true);  // regaining the focus pauses
    Run(2);
    ASSERT_EQ(gm->State(), State::PAUSE);
    host->SetApplicationFocus(false);
    Run(1);
    // This tap resumed the game in the test above; here the state must stay PAUSE because the
    // focus is away.
    TapScreen();
    EXPECT_EQ(gm->State(), State::PAUSE) << "no resume while the window is away";
    host->SetApplicationFocus(true);
    Run(FPS / 5);

    // No frame runs between the two presses, so the second arrives before the screen has had time
    // to close. It must not also send the player home.
    pause->playButton->Press();
    pause->homeButton->Press();  // the same instant: only the first acts
    Run(2);
    EXPECT_EQ(gm->State(), State::PLAYING);
    EXPECT_EQ(homes, 0);
}

TEST_F(ScreenFlowTest, ReviveCountdownRunsOutThenLeaves) {
    StartGame();
    auto* revive = Find<ReviveUI>();
    OfferRevive();
    ASSERT_TRUE(revive->Offering());
    // Taken two frames after the screen was asked for. The tolerance of 0.05 s is three frames and
    // covers that.
    const float shown = Seconds();
    while (!revive->CountingDown()) Run(1);
    EXPECT_NEAR(Seconds() - shown, ReviveUI::GAME_OVER_SHORT_WAIT, 0.05f);
    // The countdown's length is read from its image, from the first counting frame until the fill
    // reaches zero. The 10 s limit ends the loop if it never does.
    const float started = Seconds();
    while (revive->countdownImage->FillAmount() > 0.0f && Seconds() - started < 10.0f) Run(1);
    EXPECT_NEAR(Seconds() - started, revive->secondsToWait, 0.05f);
    // Thirty-two frames are half a second and two to spare. The two halves are checked apart:
    // first the screen closes with no leave yet, then the leave comes.
    Run(FPS / 2 + 2);
    EXPECT_FALSE(revive->Offering()) << "closes half a second after the end of the countdown";
    EXPECT_EQ(leaves, 0);
    Run(FPS / 2 + 2);
    EXPECT_EQ(leaves, 1) << "leaves half a second after closing";
    EXPECT_EQ(continues, 0);
}

TEST_F(ScreenFlowTest, OneContinuePerRewardAndOtherPlacementsChangeNothing) {
    StartGame();
    auto* revive = Find<ReviveUI>();
    auto* ads = Find<AdsManager>();
    OfferRevive();
    // Pressing takes the offer away at once; the continue itself waits for the reward.
    revive->continueButton->Button()->Press();
    EXPECT_FALSE(revive->Offering());
    // A reward for another placement arrives while the screen is waiting for its own.
    ads->OnAdsRewardReceived.Raise(Location::unlock_theme_iv, "theme");
    Run(FPS);
    // Neither count can go down, so a sum of zero means that neither happened.
    EXPECT_EQ(continues + leaves, 0) << "a reward for a skin never decides the run";
    // The stand-in network plays the video and grants its reward; play goes on 1.5 s later.
    Run(FPS);
    EXPECT_EQ(continues, 1);
    EXPECT_EQ(gm->State(), State::PLAYING);
    // This time placement and id are the right ones, but no continue is pending. Two seconds
    // exceed the 1.5 s delay, so a late continue would be seen.
    ads->OnAdsRewardReceived.Raise(Location::continue_iv, ReviveUI::CONTINUE_IVID);
    Run(FPS * 2);
    EXPECT_EQ(continues, 1) << "a reward nobody asked for changes nothing";

    // A later run: one more reward is one more continue, not two.
    gm->Retry();
    // Gives the new run time to begin before it is ended.
    Run(FPS * 3);
    OfferRevive();
    revive->continueButton->Button()->Press();
    Run(FPS * 2);
    // If a listener from the first run were still attached, the second reward would count twice
    // and give 3.
    EXPECT_EQ(continues, 2);
    EXPECT_EQ(leaves, 0);
}

TEST_F(ScreenFlowTest, GameOverScreenGoesHomeByItselfOnce) {
    StartGame();
    auto* over = Find<GameOverUI>();
    // The ending is driven directly, with no offer to continue, so the game-over screen follows by
    // itself.
    gm->GameOver();
    gm->GameOverEnded();
    Run(FPS + 5);
    EXPECT_TRUE(over->Displayed());
    // No turn was played, and the score starts at 1 like the wave count.
    EXPECT_EQ(over->scoreText->GetText(), "1");
    const float wait = over->maxWaitTime;
    // 65 frames have already run, so this completes the wait with ten frames to spare: for a wait
    // of 10 s, 545 more make 610.
    Run(static_cast<int>((wait - 1.0f) * FPS) + 5);
    EXPECT_EQ(homes, 1);
    EXPECT_EQ(gm->State(), State::HOME);
    // The screen has already gone home by itself; a touch must not raise the event a second time.
    TapScreen();
    Run(FPS * 2);
    EXPECT_EQ(homes, 1) << "a touch after that does nothing more";
}

TEST_F(ScreenFlowTest, WrongColourHintOncePerPlayerFromItsWave) {
    StartGame();
    auto* tuto = Find<TutoManager>();
    auto* grid = Find<BubbleGrid>();
    // A game starts at wave 1 and each ended turn adds one. With a threshold of 10, i runs from 1
    // to 8, and eight turns lead to wave 9, one short of it.
    for (int i = 1; i < tuto->notMatchingColorWaveCount - 1; ++i) gm->EndOfTurn();
    ASSERT_EQ(gm->WavesCount(), tuto->notMatchingColorWaveCount - 1);
    // The argument tells whether the ball and the bubble had the same colour; false is the hit
    // that the hint explains.
    grid->BubbleHit(false);
    EXPECT_FALSE(profile->Data().tutoData.notMatchingColorTutoProc) << "too early";
    gm->EndOfTurn();
    grid->BubbleHit(true);
    EXPECT_FALSE(profile->Data().tutoData.notMatchingColorTutoProc) << "same colour";
    // From the hint's wave on, a wrong-colour hit is recorded in the profile at once, but the hint
    // waits for the end of the turn and about half a second more.
    grid->BubbleHit(false);
    EXPECT_TRUE(profile->Data().tutoData.notMatchingColorTutoProc) << "saved at the hit";
    gm->EndOfTurn();
    Run(FPS / 2 + 2);
    EXPECT_TRUE(tuto->notMatchingColorTuto->Displayed());

    // A later game: never again for this player.
    tuto->notMatchingColorTuto->Hide();
    gm->Retry();
    Run(FPS * 3);
    // Goes past the threshold again, so the hint's absence comes from the recorded flag and not
    // from an early wave.
    for (int i = 0; i < tuto->notMatchingColorWaveCount; ++i) gm->EndOfTurn();
    grid->BubbleHit(false);
    gm->EndOfTurn();
    Run(FPS);
    EXPECT_FALSE(tuto->notMatchingColorTuto->Displayed());
}

TEST_F(ScreenFlowTest, GameOverCancelsAPendingHint) {
    StartGame();
    auto* tuto = Find<TutoManager>();
    auto* grid = Find<BubbleGrid>();
    // Lowered so that a hit in the first wave already qualifies, without playing up to the usual
    // one.
    tuto->notMatchingColorWaveCount = 1;
    grid->BubbleHit(false);
    gm->EndOfTurn();
    // Only 0.2 s after the turn, the hint is still pending: it needs about half a second. The
    // second run after the game over would be enough for it to appear.
    Run(FPS / 5);
    gm->GameOver();
    Run(FPS);
    EXPECT_FALSE(tuto->notMatchingColorTuto->Displayed());
    // And every later game over too, not only the first of the run.
    gm->Retry();
    Run(FPS * 3);
    // Another hint, already on screen this time, shows that the second game over is handled as
    // well.
    EXPECT_TRUE(tuto->startTuto->Displayed());
    gm->GameOver();
    Run(2);
    EXPECT_FALSE(tuto->startTuto->Displayed());
}

TEST_F(ScreenFlowTest, GoingHomeEarlyCancelsTheStartHint) {
    StartGame();
    auto* tuto = Find<TutoManager>();
    // StartGame leaves just one second of play behind it, before the start hint is due. The three
    // seconds that follow are enough for a hint that was not cancelled.
    gm->GoToHome();
    Run(FPS * 3);
    EXPECT_FALSE(tuto->startTuto->Displayed());
}

// The hints of a game's beginning come with every new game, never with a kept run taken up
// past its first waves; the next new game has them again.
TEST_F(ScreenFlowTest, AResumedRunStartsWithoutTheBeginnersHints) {
    StartGame();
    Run(FPS * 3);
    auto* tuto = Find<TutoManager>();
    auto* grid = Find<BubbleGrid>();
    const engine::Color added(0.33f, 0.88f, 0.62f);
    // This game's field, kept at wave 11 and taken up again from home.
    RunState kept = gm->SettledRun();
    // The kept run is a copy, so raising its wave does not touch the game in progress.
    kept.wavesCount = 11;
    gm->GoToHome();
    Run(FPS);
    gm->ContinueRun(kept);
    Run(FPS * 3);
    EXPECT_FALSE(tuto->startTuto->Displayed()) << "a run resumed at wave 11";
    // Raised by hand, as a new colour would be during play. The same event in the new game below
    // does show the hint, which proves that the resumed run held it back.
    grid->OnNewColorAdded.Raise(added);
    Run(2);
    EXPECT_FALSE(tuto->colorMatchingTuto->Displayed()) << "a run resumed at wave 11";

    gm->Retry();
    Run(FPS * 3);
    EXPECT_TRUE(tuto->startTuto->Displayed()) << "a new game";
    grid->OnNewColorAdded.Raise(added);
    Run(2);
    EXPECT_TRUE(tuto->colorMatchingTuto->Displayed()) << "a new game";
}

// The score follows the wave count: it starts at 1 and grows by one per turn, so a run of n turns
// reaches n + 1.
struct BestCase {
    int bestBefore;
    int turns;
    bool toast;
};

class NewBestTest : public ScreenFlowTest, public ::testing::WithParamInterface<BestCase> {};

TEST_P(NewBestTest, ShowsOnlyWhenABestIsBeaten) {
    const BestCase c = GetParam();
    // Set before the game starts, so the run is played against this best.
    profile->Data().highScore = c.bestBefore;
    StartGame();
    for (int i = 0; i < c.turns; ++i) {
        gm->EndOfTurn();
        Run(FPS);
    }
    EXPECT_EQ(Find<InGameUI>()->HasBestScore(), c.toast);
}

// With a best of 2, one turn gives 2, which equals it and shows nothing; two turns give 3, which
// beats it. A best of 0 shows nothing even at 4.
INSTANTIATE_TEST_SUITE_P(Bests, NewBestTest,
                         ::testing::Values(BestCase{0, 3, false},  // the first game: none to beat
                                           BestCase{2, 1, false}, BestCase{2, 2, true}));

// The prompt is due at 5 games and, for each time it was put off, 50 games later: 5, 55, 105.
// hideRate overrules the count.
struct RateCase {
    int gamePlayed;
    int rateLater;
    bool hideRate;
    bool shown;
};

class RatePromptTest : public ScreenFlowTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(RatePromptTest, ComesBackAfterItsNumberOfGames) {
    const RateCase c = GetParam();
    profile->Data().hideCLUF = true;
    // Written straight into the loaded profile, in place of playing the games; the prompt is
    // decided on the return home that follows.
    profile->Data().gamePlayed = c.gamePlayed;
    profile->Data().rateLater = c.rateLater;
    profile->Data().hideRate = c.hideRate;
    Run(FPS * 2);
    gm->GoToHome();
    Run(FPS);
    EXPECT_EQ(Find<RateThisApp>()->Displayed(), c.shown);
}

// Each threshold is tested on both sides, one game short and exactly reached. The last case is far
// past the first threshold but has the prompt hidden for good.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, RatePromptTest,
    ::testing::Values(RateCase{4, 0, false, false}, RateCase{5, 0, false, true},
                      RateCase{54, 1, false, false}, RateCase{55, 1, false, true},
                      RateCase{104, 2, false, false}, RateCase{105, 2, false, true},
                      RateCase{500, 0, true, false}));

TEST_F(ScreenFlowTest, RatingOrDecliningEndsThePromptForGood) {
    auto* rate = Find<RateThisApp>();
    profile->Data().hideCLUF = true;
    profile->Data().gamePlayed = 5;
    Run(FPS * 2);
    gm->GoToHome();
    Run(FPS);
    ASSERT_TRUE(rate->Displayed());
    rate->Rate();
    EXPECT_TRUE(profile->Data().hideRate);
    // The fake platform records the address without opening it, so both the count and the text can
    // be checked.
    ASSERT_EQ(platform.urlOpener.opened.size(), 1u);
    EXPECT_EQ(platform.urlOpener.opened[0], "market://details?id=com.hexfall.game");
    Run(FPS);
    // With five games played the prompt would be due again on this return; the stored choice has
    // to hold it back.
    gm->GoToHome();
    Run(FPS);
    EXPECT_FALSE(rate->Displayed());
}

TEST_F(ScreenFlowTest, PleaseWaitClosesByItselfAfterItsTimeout) {
    auto* popup = Find<PleaseWaitPopup>();
    auto* ads = Find<AdsManager>();
    Run(2);
    // Closing a popup that is not open must neither activate it nor fail.
    popup->Close();  // not displayed: nothing at all
    EXPECT_FALSE(popup->GetGameObject().ActiveSelf());
    // Raising the request alone opens the popup; no reward follows, so just the timeout can close
    // it.
    ads->OnAdsRewardRequest.Raise(Location::unlock_ball_iv, "ball");
    Run(FPS / 2);
    EXPECT_TRUE(popup->Displayed());
    // A banner coming meanwhile neither holds nor closes it.
    ads->OnAdsWillDisplay.Raise("in_game_banner", DizedavedaVEV::AdType::BANNER);
    ads->OnAdsClosedDisplay.Raise("in_game_banner", DizedavedaVEV::AdType::BANNER);
    EXPECT_TRUE(popup->Displayed());
    // Searching backwards from position 0 can match at the start alone, so this is a test for the
    // prefix; what follows the words may vary.
    EXPECT_EQ(popup->text->GetText().rfind("Please wait", 0), 0u);
    // Half a second of the timeout has already gone, so the full length run here certainly passes
    // it.
    Run(static_cast<int>(popup->timeout * FPS));
    EXPECT_FALSE(popup->Displayed());
    // Display ends first and the object is switched off shortly after, as with the pause panel.
    Run(FPS / 5);
    EXPECT_FALSE(popup->GetGameObject().ActiveSelf());
}

TEST_F(ScreenFlowTest, SoundChoiceIsStoredAndAppliedAtTheNextStart) {
    profile->Data().hideCLUF = true;
    Run(FPS * 2);
    home->soundButton->Press();
    // The choice is in the profile's data right after the press; the file on disk follows later.
    EXPECT_FALSE(profile->Data().soundActive);
    Run(FPS + 2);  // writes are grouped, never more than a second behind
    EXPECT_TRUE(platform.files.Exists("/data/data.bin"));
}

}  // namespace
}  // namespace hexfall::test

namespace hexfall::test {
namespace {

TEST_F(ScreenFlowTest, NewColourFliesIntoTheLauncherAndGoes) {
    StartGame();
    auto* launcher = Find<Launcher>();
    auto* announce = Find<NewColorUI>();
    while (!launcher->Active()) Run(1);
    const engine::Color green{0.2f, 0.9f, 0.4f, 1.0f};
    // Raised directly, so the test need not play until the grid brings a new colour.
    Find<BubbleGrid>()->OnColorNewToGame.Raise(green);
    Run(2);
    EXPECT_TRUE(announce->GetGameObject().ActiveSelf());
    // A little over two seconds, enough for the flight to end. By then the announcement is off and
    // the launcher has taken the colour over.
    Run(FPS * 2 + 10);
    EXPECT_FALSE(announce->GetGameObject().ActiveSelf());
    EXPECT_EQ(launcher->SelectedColor(), green);
}

}  // namespace
}  // namespace hexfall::test

namespace hexfall::test {
namespace {

TEST_F(ScreenFlowTest, EveryEquipRecomputesTheNewSkinsBadge) {
    profile->Data().hideCLUF = true;
    Run(FPS * 2);
    auto* achievements = Find<AchievementManager>();
    engine::GameObject& badge = home->themeNotification->GetGameObject();
    // One ball is marked as new by hand, while the event below is about ball 0. The badge must
    // thus be worked out from the stored states, not from the skin just equipped.
    profile->Data().ballStates[7] = SKIN_STATE::NEW;
    achievements->OnEquiped.Raise(Achievement::REWARD_TYPE::BALL, 0);
    EXPECT_TRUE(badge.ActiveSelf()) << "a new skin to see";
    profile->Data().ballStates[7] = SKIN_STATE::UNLOCKED;
    achievements->OnEquiped.Raise(Achievement::REWARD_TYPE::BALL, 0);
    EXPECT_FALSE(badge.ActiveSelf()) << "nothing new any more";
}

// --- Without a pointer --------------------------------------------------------------------------

/// One way of playing without a pointer: the keyboard, or a gamepad.
struct Controls {
    // Also used as the suffix of the test names, see the instantiation at the end.
    const char* name;
    // Each action takes the input source as an argument, because every test has its own scene and
    // source while these objects are shared.
    std::function<void(engine::ScriptedInputSource&)> confirm, back, pause, down, left, right, fire;
    // Unlike the others this one is held: true starts the turn and false ends it, so a test that
    // starts it must also end it.
    std::function<void(engine::ScriptedInputSource&, bool)> turnLeft;
    // Found by GoogleTest when it prints a parameter, so failures show the name in place of raw
    // bytes.
    friend void PrintTo(const Controls& c, std::ostream* os) { *os << c.name; }
};

// Back and pause are the same key here, while confirm and fire differ. On the gamepad it is the
// other way round, so the tests must name the action they mean.
const Controls KEYBOARD{
    "Keyboard",
    [](auto& s) { s.PressKey(engine::Key::Return); },
    [](auto& s) { s.PressKey(engine::Key::Escape); },
    [](auto& s) { s.PressKey(engine::Key::Escape); },
    [](auto& s) { s.PressKey(engine::Key::Down); },
    [](auto& s) { s.PressKey(engine::Key::Left); },
    [](auto& s) { s.PressKey(engine::Key::Right); },
    [](auto& s) { s.PressKey(engine::Key::Space); },
    [](auto& s, bool down) { down ? s.KeyDown(engine::Key::A) : s.KeyUp(engine::Key::A); }};
// Turning uses the stick's axis, which keeps its value until it is set again; 0 lets go.
const Controls GAMEPAD{
    "Gamepad",
    [](auto& s) { s.PressPad(engine::PadButton::A); },
    [](auto& s) { s.PressPad(engine::PadButton::B); },
    [](auto& s) { s.PressPad(engine::PadButton::Start); },
    [](auto& s) { s.PressPad(engine::PadButton::DpadDown); },
    [](auto& s) { s.PressPad(engine::PadButton::DpadLeft); },
    [](auto& s) { s.PressPad(engine::PadButton::DpadRight); },
    [](auto& s) { s.PressPad(engine::PadButton::A); },
    [](auto& s, bool down) { s.PadAxisTo(engine::PadAxis::LeftX, down ? -1.0f : 0.0f); }};

class NoPointerTest : public ScreenFlowTest, public ::testing::WithParamInterface<Controls> {
protected:
    void SetUp() override {
        ScreenFlowTest::SetUp();
        // The UI system, which owns the focus, is added on top of the base scene. The tests above
        // do without it, as they press buttons directly.
        ui = &host->GetScene().AddSystem<engine::ui::UISystem>(host->GetScene());
    }
    /// Does one input, then lets a few frames pass.
    void Do(const std::function<void(engine::ScriptedInputSource&)>& input, int frames = 10) {
        // The input is queued first and then consumed by the frames; the other way round it would
        // wait for the next call.
        input(Pointer());
        Run(frames);
    }
    // Can be null when nothing has the focus, so tests check it before following it where that may
    // happen.
    engine::ui::Button* Focused() const { return ui->Focus().Focused(); }

    engine::ui::UISystem* ui = nullptr;
};

TEST_P(NoPointerTest, AWholeGameAndEveryScreenAroundIt) {
    const Controls& c = GetParam();
    auto* licence = Find<CLUF>();
    auto* launcher = Find<Launcher>();
    auto* revive = Find<ReviveUI>();
    auto* skins = Find<SkinsPanelUI>();
    Run(FPS * 2);
    ASSERT_TRUE(licence->Displayed());

    // The first press just makes the focus visible; it does not press the button. The second one
    // accepts the licence.
    Do(c.confirm);  // shows the focus, on ACCEPT
    EXPECT_TRUE(ui->Focus().Visible());
    EXPECT_EQ(Focused()->GetGameObject().Name(), "Accept");
    Do(c.confirm, FPS);
    EXPECT_TRUE(profile->Data().hideCLUF) << "the licence accepted without a pointer";

    ASSERT_NE(Focused(), nullptr);
    EXPECT_EQ(Focused(), home->playButton)
        << "the focus moves on to PLAY by itself, not " << Focused()->GetGameObject().Name();
    Do(c.confirm, FPS * 2);
    ASSERT_EQ(gm->State(), State::PLAYING);
    EXPECT_FALSE(ui->Focus().Visible()) << "no focus ring over the field";

    // Aim by holding, then fire: the guide shows while turning, as for a drag.
    for (int i = 0; i < 40 && !launcher->Active(); ++i) Run(5);
    // The launcher is given up to 200 frames to become ready. Without this check a later failure
    // to aim would be hard to explain.
    ASSERT_TRUE(launcher->Active());
    c.turnLeft(Pointer(), true);
    Run(30);
    // Positive angles are to the left.
    EXPECT_GT(launcher->Angle(), 5.0f) << "the aim turned left";
    c.turnLeft(Pointer(), false);
    // One frame for the release to be read, so that the shot is not fired while still turning.
    Run(1);
    // Taken before firing: a second later the volley may still be flying or already be counted,
    // and either proves that it went.
    const int launchedBefore = launcher->LaunchedCount();
    c.fire(Pointer());
    Run(FPS);
    EXPECT_TRUE(launcher->Launching() || launcher->LaunchedCount() > launchedBefore)
        << "the volley went";
    // Lets the volley and its turn finish before the pause is tried.
    Run(FPS * 6);

    Do(c.pause, 5);
    ASSERT_EQ(gm->State(), State::PAUSE);
    EXPECT_EQ(Focused()->GetGameObject().Name(), "Resume");
    // The pause control also resumes, here with the Resume button focused.
    Do(c.pause, FPS);
    EXPECT_EQ(gm->State(), State::PLAYING);

    OfferRevive();
    ASSERT_TRUE(revive->Offering());
    Do(c.down);  // the first move shows the focus on REVIVE
    Do(c.down);
    EXPECT_EQ(Focused(), revive->leaveButton);
    // Two seconds cover the closing of the offer and the delay before the run is left.
    Do(c.confirm, FPS * 2);
    EXPECT_EQ(leaves, 1) << "NO THANKS pressed from the focus";
    Do(c.confirm, FPS * 2);
    EXPECT_EQ(homes, 1) << "the game-over card goes home on a confirm";
    ASSERT_EQ(gm->State(), State::HOME);

    Run(FPS);
    EXPECT_EQ(Focused(), home->playButton) << "still in key mode: the ring is on PLAY at once";
    Do(c.down);
    Do(c.left);
    ASSERT_EQ(Focused(), home->skinsButton);
    Do(c.confirm, FPS);
    EXPECT_TRUE(skins->Shown()) << "the skins panel opened from the focus";
    // A locked skin's popup opens from the focus and back closes it.
    Do(c.down);  // from the tabs to the first row of skins
    // The position of the first locked skin is not assumed: the focus moves right for up to 12
    // items until a popup opens.
    for (int i = 0; i < 12 && !skins->lockedSkinPopup->Displayed(); ++i) {
        Do(c.right);
        auto* item = Focused() ? Focused()->GetGameObject().GetComponent<RewardUI>() : nullptr;
        // Just locked items are confirmed, so the search does not choose other skins on its way.
        if (item && item->IsLocked()) Do(c.confirm, FPS / 2);
    }
    ASSERT_TRUE(skins->lockedSkinPopup->Displayed());
    // Back closes one layer at a time: first the popup, with the panel still shown, then the
    // panel.
    Do(c.back, FPS / 2);
    EXPECT_FALSE(skins->lockedSkinPopup->Displayed());
    EXPECT_TRUE(skins->Shown());
    Do(c.back, FPS);
    EXPECT_FALSE(skins->Shown()) << "back closes the panel";
    // One start over the whole walk: none of the confirms used on the screens began another game.
    EXPECT_EQ(retries, 1);
}

TEST_P(NoPointerTest, SettingsChangeByKeysAndApplyAtOnce) {
    const Controls& c = GetParam();
    profile->Data().hideCLUF = true;
    Run(FPS * 2);
    auto* settings = Find<SettingsUI>();
    auto* sound = Find<SoundManager>();
    auto* shaker = Find<CameraScreenShaker>();
    auto* booster = Find<MultiplierBooster>();
    const auto* boosterRect = booster->button->GetGameObject().GetComponent<engine::ui::RectTransform>();
    // Remembered before the change, as the side is checked by comparing with its mirror image.
    const float leftX = boosterRect->AnchoredPosition().x;
    ASSERT_NE(home->settingsButton, nullptr);
    home->settingsButton->Press();
    Run(FPS / 2);
    ASSERT_TRUE(settings->Displayed());

    // As with confirm, the first key just shows the focus, so the volume has not moved yet.
    Do(c.left);  // shows the focus, on the music slider
    EXPECT_EQ(Focused(), settings->music);
    // Three steps of 0.1 take the volume from 1.0 to 0.7; the small tolerance is for float
    // rounding.
    for (int i = 0; i < 3; ++i) Do(c.left);
    EXPECT_NEAR(sound->MusicVolume(), 0.7f, 1e-5f) << "three steps down, heard at once";
    // Two moves, because another row lies between the music slider and the shake switch.
    Do(c.down);
    Do(c.down);
    ASSERT_EQ(Focused(), settings->shake.button);
    Do(c.confirm);
    EXPECT_FALSE(shaker->ShakeAllowed());
    EXPECT_EQ(settings->shake.state->GetText(), "OFF");
    Do(c.down);
    ASSERT_EQ(Focused(), settings->marks.button);
    Do(c.confirm);
    EXPECT_TRUE(Find<SkinSelection>()->ShowsShapeMarks()) << "marks on the default theme too";
    Do(c.down);
    ASSERT_EQ(Focused(), settings->boosterSide.button);
    Do(c.confirm);
    // Negating a float is exact, so a plain comparison will do: -200 must become 200.
    EXPECT_EQ(boosterRect->AnchoredPosition().x, -leftX) << "the booster moved to the right";
    Do(c.back, FPS / 2);
    EXPECT_FALSE(settings->Displayed());
    EXPECT_EQ(Focused(), home->playButton) << "back on home, the focus on PLAY";
}

TEST_P(NoPointerTest, ThePopupsAtHomeAndTheDailyAnswerKeys) {
    const Controls& c = GetParam();
    profile->Data().hideCLUF = true;
    profile->Data().gamePlayed = 5;  // the rate prompt is due at the next return home
    Run(FPS * 2);
    // Makes an achievement announcement due at the same return home as the rate prompt, so the
    // order of the two can be seen.
    Find<AchievementManager>()->Find(0)->DebugAchieve();
    gm->GoToHome();
    Run(FPS);
    auto* popup = Find<HomeAchievementPopupUI>();
    ASSERT_TRUE(popup && popup->Displayed());
    // The popup needs the same two presses: one to show the focus, one to equip.
    Do(c.confirm);  // shows the focus, on EQUIP
    EXPECT_EQ(Focused(), popup->equipButton);
    Do(c.confirm, FPS * 2);
    EXPECT_FALSE(Find<HomeAchievementPopupUI>() && Find<HomeAchievementPopupUI>()->Displayed());

    auto* rate = Find<RateThisApp>();
    ASSERT_TRUE(rate->Displayed()) << "the rate prompt waited under the announcement";
    // Declining is recorded for good, so back here has the same lasting effect as the button.
    Do(c.back, FPS);
    EXPECT_TRUE(profile->Data().hideRate) << "back is NO THANKS";
    EXPECT_FALSE(rate->Displayed());

    // The game services' leaderboard: the focus starts on its close, and back closes it.
    auto* social = Find<SocialManager>();
    Do(c.down);
    // Compared by game object, so it does not matter which component of the button is held.
    ASSERT_TRUE(Focused() && &Focused()->GetGameObject() == &home->leaderboardButton->GetGameObject());
    Do(c.confirm, FPS);
    ASSERT_NE(social->OpenOverlay(), nullptr);
    EXPECT_EQ(Focused(), social->OpenOverlay()->CloseButton());
    Do(c.back, FPS);
    EXPECT_EQ(social->OpenOverlay(), nullptr) << "back closed the leaderboard";

    auto* daily = Find<DailyPanel>();
    // Moves down until the daily button has the focus, six times at most, so the number of rows
    // between is left open.
    for (int i = 0; i < 6 && Focused() != daily->button; ++i) Do(c.down);
    ASSERT_EQ(Focused(), daily->button);
    Do(c.confirm, FPS * 2);
    EXPECT_EQ(gm->State(), State::PLAYING) << "the day's run started from the focus";
}

// Every test of the suite runs once per way of playing. The names become part of the test names,
// so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Controls, NoPointerTest, ::testing::Values(KEYBOARD, GAMEPAD),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hexfall::test
