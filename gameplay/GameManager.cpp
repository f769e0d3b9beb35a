/*
 * Moves the session between its states and announces each step through events that other parts
 * subscribe to in advance. A run starts in BeginRun, reached from Retry with fresh counters or
 * from ContinueRun with kept ones; a kept run is completed only when the grid reports its field
 * set and FinishResume runs. Turns end in EndOfTurn, which may lead to GameOver and then to the
 * choice to continue or leave. Beside the run, the day check shares currentDate and canCheckDate
 * with the focus and shutdown code, and advertisement availability is asked one location at a
 * time.
 */
#include "gameplay/GameManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/platform/DateTimeBinary.h"
#include "engine/platform/SystemClock.h"
#include "framework/pool/ObjectPool.h"
#include "framework/timing/Delayable.h"
#include "gameplay/Bomb.h"
#include "gameplay/Bubble.h"
#include "gameplay/BubbleGrid.h"
#include "gameplay/BubblesCollector.h"
#include "gameplay/DecreaseText.h"
#include "gameplay/Launcher.h"
#include "gameplay/MultiplierBooster.h"
#include "gameplay/MultiplierBubble.h"
#include "gameplay/Profile.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/sound/SoundManager.h"

namespace hexfall {

using DizedavedaVEV::AdType;

/// The locations still to ask, and the handler waiting for the current answer.
struct GameManager::AvailabilityChain {
    // Taken from the front, one per step. Empty does not yet mean finished, because the answer for
    // the last location may still be awaited.
    std::vector<AdsManager::LocationList> remaining;
    // Active while an answer is awaited; replaced at each step by AskNextAvailability.
    engine::Subscription handler;
};

void GameManager::DeclareDependencies(Vellum::IOC::SlotList<GameManager>& slots) {
    slots.Property(&GameManager::SetBubblesCollector);
    slots.Property(&GameManager::SetSoundManager);
    slots.Property(&GameManager::SetBubbleGrid);
    slots.Property(&GameManager::SetLauncher);
    slots.Property(&GameManager::SetProfile);
    slots.Property(&GameManager::SetAdsManager);
}

namespace {
// 60 frames per second, as the session asks of the host.
constexpr int TARGET_FRAME_RATE = 60;

// Without a clock the result is 0, so the day check then works from the epoch itself.
std::int64_t NowWallSeconds(const engine::SystemClock* clock) {
    return clock ? clock->Now().WallSeconds() : 0;
}
}  // namespace

// Subscribes to the collector and the advertisements, then enters HOME. Only the session counters
// are set here; the state becomes PLAYING in BeginRun.
void GameManager::Start() {
    GetScene().MutableClock().SetTargetFrameRate(TARGET_FRAME_RATE);
    ballsLaunchCount = startBallsCount;
    wavesCount = 1;
    if (bubblesCollector) {
        subscriptions.emplace_back(bubblesCollector->OnGameOver.Subscribe([this] { GameOver(); }));
        subscriptions.emplace_back(bubblesCollector->OnBubbleCollected.Subscribe(
            [this](Bubble* b) { OnBubbleCollected.Raise(b); }));
    }
    // Taken before the delayed CheckNewDay below, which compares this value with the saved date
    // and does not read the clock itself.
    currentDate = NowWallSeconds(systemClock);
    if (adsManager) {
        // Only full interruptions mute the game; for other types the handler does nothing. The
        // close handler below tests the same two types, so each mute has its matching restore.
        adsSubscriptions.emplace_back(
            adsManager->OnAdsWillDisplay.Subscribe([this](const std::string&, AdType type) {
                if (type == AdType::INTERSTITIAL || type == AdType::INCENTIVIZED)
                    SetSoundAndMusic(false);
            }));
        adsSubscriptions.emplace_back(
            adsManager->OnBannerExpanded.Subscribe([this] { SetSoundAndMusic(false); }));
        // Restores the player's own setting instead of plain "on": a player who switched sound off
        // stays muted. With no profile, sound comes back on.
        adsSubscriptions.emplace_back(adsManager->OnBannerMinimized.Subscribe(
            [this] { SetSoundAndMusic(!profile || profile->Data().soundActive); }));
        adsSubscriptions.emplace_back(
            adsManager->OnAdsClosedDisplay.Subscribe([this](const std::string&, AdType type) {
                if (type == AdType::INTERSTITIAL || type == AdType::INCENTIVIZED)
                    SetSoundAndMusic(!profile || profile->Data().soundActive);
            }));
        adsSubscriptions.emplace_back(
            adsManager->OnReady.Subscribe([this] { CheckAdsAvailable(); }));
    }
    if (soundManager) soundManager->PlayMusic(soundManager->MusicClip());
    state = STATE::HOME;
    Vellum::Delayable::StartWithDelay(
        GetGameObject(), 0.1f, [this] { CheckNewDay(); }, "CheckNewDay");
}

// The day is saved first, while the profile and clock are still at hand. The chain handlers
// capture this object, so each is unsubscribed explicitly before its chain is dropped.
void GameManager::OnDestroy() {
    SaveDay();
    adsSubscriptions.clear();
    for (auto& chain : availabilityChains) chain->handler.Unsubscribe();
    availabilityChains.clear();
}

void GameManager::SetSoundAndMusic(bool active) {
    if (!soundManager) return;
    soundManager->SetSoundActive(active);
    soundManager->SetMusicActive(active);
}

void GameManager::Retry() {
    BeginRun(1, startBallsCount, false);
}

// The kept run is stored before BeginRun, so Resuming() is already true for listeners of OnRetry.
// BeginRun restores the counters; the field is handed to the grid, and the rest waits for
// OnGridSet.
void GameManager::ContinueRun(const RunState& run) {
    resuming = run;
    BeginRun(run.wavesCount, run.ballsLaunchCount, run.reviveUsed);
    if (!bubbleGrid) return;
    bubbleGrid->SetFieldToResume(run);
    // Subscribed now, after the field's own listeners: the launcher draws a colour for the new
    // field, and the kept one must win.
    resumeSubscription = bubbleGrid->OnGridSet.Subscribe([this] { FinishResume(); });
}

// Runs once per resumed run: it drops its own subscription first, so later fields do not bring the
// old colour and gauge back.
void GameManager::FinishResume() {
    resumeSubscription = {};
    if (!resuming) return;
    if (launcher) {
        launcher->UpdateLauncherColor(resuming->launcherColor);
        launcher->OnColorChanged.Raise();
    }
    if (booster) booster->RestoreScore(resuming->boosterScore, resuming->boosterPrevScore);
    // Loaded last, so draws made while the field was being laid out do not count against the kept
    // sequence. On failure the run goes on with a warning.
    if (!Rng().LoadState(resuming->randomState))
        engine::Log::Warning("kept run: the random state is unreadable; draws start afresh");
    resuming.reset();
}

// Collects the snapshot from the counters here and from the booster, launcher and grid. A part
// that is absent leaves its fields at the defaults of RunState.
RunState GameManager::Run() const {
    RunState run;
    run.wavesCount = WavesCount();
    run.ballsLaunchCount = BallsLaunchCount();
    run.boosterActivated = BoosterActivated();
    run.reviveUsed = Retried();
    if (booster) {
        run.boosterScore = booster->CurrentScore();
        run.boosterPrevScore = booster->PrevScore();
    }
    if (launcher) run.launcherColor = launcher->SelectedColor();
    if (bubbleGrid) bubbleGrid->KeepField(run);
    run.randomState = Rng().SaveState();
    return run;
}

// The order matters: Run() reads the booster's scores, so points still in flight must be settled
// before it is called.
RunState GameManager::SettledRun() {
    if (booster) booster->SettleBubblesInFlight();
    return Run();
}

// Common start of new and kept runs. State and counters are all set before OnRetry is raised, so
// its listeners read the values of the new run and not those of the last one.
void GameManager::BeginRun(int waves, int ballsPerVolley, bool reviveUsed) {
    if (adsManager) adsManager->CheckAdAvailable(AdsManager::LocationList::continue_iv);
    state = STATE::PLAYING;
    canPause = true;
    retried = reviveUsed;
    currentLevel = 1;
    wavesCount = waves;
    levelIndex = 0;
    ballsLaunchCount = ballsPerVolley;
    // Cleared so that a run whose frame rate is not reported sends 0 instead of the previous run's
    // figure.
    averageFps = 0.0f;
    OnRetry.Raise();
    AnalyticsManager::StartGameSession();
    SetWallsShown(true);
    if (adsManager) adsManager->ShowBanner(AdsManager::LocationList::in_game_banner);
    currentDate = NowWallSeconds(systemClock);
    ResetPools();
}

// Hands the pooled objects of the previous run back for reuse. The pool belongs to the scene, so a
// type newly pooled for the field needs its own line here.
void GameManager::ResetPools() {
    Vellum::ObjectPool* pool = Vellum::ObjectPool::Instance(GetScene());
    pool->SetAllAvailable<Bomb>();
    pool->SetAllAvailable<Bubble>();
    pool->SetAllAvailable<MultiplierBubble>();
    pool->SetAllAvailable<DecreaseText>();
}

void GameManager::SetWallsShown(bool shown) {
    if (wallLeftAniamtor) wallLeftAniamtor->SetBool("isShown", shown);
    if (wallRightAniamtor) wallRightAniamtor->SetBool("isShown", shown);
}

// Pausing is disabled and the pools are reset before OnGoToHome, so listeners find the session
// already at home.
void GameManager::GoToHome() {
    CheckAdsAvailable();
    state = STATE::HOME;
    canPause = false;
    ResetPools();
    OnGoToHome.Raise();
    SetWallsShown(false);
}

// Requests outside PLAYING are ignored, so callers such as OnApplicationFocus need not check the
// state. A second Pause raises no second event.
void GameManager::Pause() {
    if (state != STATE::PLAYING || !canPause) return;
    state = STATE::PAUSE;
    OnPause.Raise();
}

void GameManager::Resume() {
    if (state != STATE::PAUSE || !canPause) return;
    state = STATE::PLAYING;
    OnResume.Raise();
}

// The wave number rises and the multiplier returns to 1 before OnEndOfTurn, so listeners see the
// next turn's values.
void GameManager::EndOfTurn() {
    wavesCount += 1;
    DeactiateBooster();
    OnEndOfTurn.Raise();
    // Tested after the listeners have run, so it sees the field as they leave it. Rows count from
    // 0: with 9 rows, a bubble in row 8 ends the game.
    if (bubbleGrid && bubbleGrid->HasBubblesAtRow(bubbleGrid->Rows() - 1)) {
        engine::Log::Debug("LaunchGameOver!!");
        GameOver();
    }
}

void GameManager::GameOver() {
    state = STATE::GAMEOVER;
    canPause = false;
    OnGameOver.Raise();
    engine::Log::Debug("-----------onGame over");
}

// The continue choice is offered once per run. When retried is set, the player is taken straight
// through the leaving steps, and OnGameOverDisplayContinue is not raised.
void GameManager::DisplayContinue() {
    if (retried) {
        ContinueChooseLeave();
        return;
    }
    OnGameOverDisplayContinue.Raise();
}

void GameManager::ContinueChooseContinue() {
    state = STATE::PLAYING;
    // Uses up the one revive. Run() stores it as reviveUsed, so resuming a kept run does not grant
    // another.
    retried = true;
    canPause = true;
    OnGameOverChooseContinue.Raise();
}

void GameManager::ContinueChooseLeave() {
    SetWallsShown(false);
    OnLeaveGame.Raise();
    // Analytics is outside the game: a failure there never holds up the end of the game.
    try {
        AnalyticsManager::EndGameSession(wavesCount, averageFps);
    } catch (const std::exception& e) {
        engine::Log::Warning("analytics: {0}", e.what());
    }
    OnGameOverChooseLeave.Raise();
}

// The game is counted and saved before the event, so listeners read the new total.
void GameManager::GameOverEnded() {
    if (profile) {
        ProfileData::CountOne(profile->Data().gamePlayed);
        profile->Save();
    }
    OnGameOverEnded.Raise();
    if (soundManager) soundManager->PlaySound(soundManager->UiEnd(), 0, false, 1.0f);
}

// Only the multiplier changes, not the base count: with ballsLaunchCount 7, BallsLaunchCount()
// returns 14 until DeactiateBooster sets the multiplier back to 1.
void GameManager::ActivateBooster() {
    ballsMultiplier = 2;
    OnMultiballUpdated.Raise();
    AnalyticsManager::LogSkillActivated(wavesCount);
}

// Both events are raised even when no booster was active, because EndOfTurn calls this every turn.
// Listeners must accept that.
void GameManager::DeactiateBooster() {
    ballsMultiplier = 1;
    OnMultiballUpdated.Raise();
    OnMultiballUsed.Raise();
}

void GameManager::UpdateBallsCount() {
    ballsLaunchCount += 1;
}

void GameManager::BubbleDestroyed(Bubble* b) {
    OnBubbleDestroyed.Raise(b);
}

// An index outside levels, including any index when the list is empty, gives a target of 0.
int GameManager::GetLevelScore() const {
    if (levelIndex < 0 || levelIndex >= static_cast<int>(levels.size())) return 0;
    return levels[static_cast<std::size_t>(levelIndex)].GetTargetScore(currentLevel);
}

// Compares the day of the year of the saved date with that of currentDate. Same day: nothing
// changes. Saved day 45 and current day 46 raise the streak; saved 45 and current 48 break it.
void GameManager::CheckNewDay() {
    engine::Log::Debug("CheckNewDay");
    // Set ahead of the early returns, so that on a first launch, with no saved date, SaveDay may
    // still write one later.
    canCheckDate = true;
    if (!profile || profile->Data().lastDate == ProfileData::NO_DATE) return;
    engine::LocalDateTime last = engine::DateTimeBinary::Decode(profile->Data().lastDate);
    engine::LocalDateTime current = engine::LocalDateTime::FromWallSeconds(currentDate);
    engine::Log::Debug("last date {0} current Date {1}", last.ToString(), current.ToString());
    if (current.DayOfYear() == last.DayOfYear()) return;
    // The plain test below cannot see this step, since 1 January gives 1 - 1 = 0. The last day of
    // the old year is computed because it is 365 or, in a leap year, 366.
    if (last.Year() == current.Year() - 1 && current.DayOfYear() == 1) {
        engine::Date newYearsEve{last.Year(), 12, 31};
        if (last.DayOfYear() == newYearsEve.DayOfYear())
            UpdateConsecutiveDays();
        else
            BreakConsecutiveDays();
        return;
    }
    if (last.DayOfYear() == current.DayOfYear() - 1) {
        UpdateConsecutiveDays();
    } else {
        engine::Log::Debug("last date {0} newDate {1}", last.ToString(), current.ToString());
        BreakConsecutiveDays();
    }
}

void GameManager::UpdateConsecutiveDays() {
    if (!profile) return;
    ProfileData::CountOne(profile->Data().consecutiveDaysPlayed);
    // The day is recorded with the raise, so a second check before the next save of the day
    // (a console date, a crash) cannot count it again.
    profile->Data().lastDate =
        engine::DateTimeBinary::Encode(engine::LocalDateTime::FromWallSeconds(currentDate));
    profile->Save();
    engine::Log::Debug("updated consecutive days {0}", profile->Data().consecutiveDaysPlayed);
    OnConsecutiveDaysUpdated.Raise();
}

void GameManager::BreakConsecutiveDays() {
    if (!profile) return;
    // The streak restarts at 1 because today counts as its first day.
    profile->Data().consecutiveDaysPlayed = 1;
    SaveDay();
    engine::Log::Debug("break consecutive days");
}

// Until CheckNewDay has run once, nothing is written: an early save would replace the last played
// date with today, and the check would then find no new day.
void GameManager::SaveDay() {
    if (!canCheckDate || !profile || !systemClock) return;
    profile->Data().lastDate = engine::DateTimeBinary::Encode(systemClock->Now());
    profile->Save();
}

// Losing focus records the day, since the game may not come back. Regaining it refreshes
// currentDate before the check, so a day that changed in the background is noticed.
void GameManager::OnApplicationFocus(bool focused) {
    if (focused) {
        engine::Log::Debug("received focus {0}", canCheckDate);
        if (canCheckDate) {
            currentDate = NowWallSeconds(systemClock);
            CheckNewDay();
        }
        OnReceivedFocus.Raise();
        Pause();
    } else {
        engine::Log::Debug("lost focus");
        SaveDay();
        OnLostFocus.Raise();
    }
}

// An unreadable date leaves the current one untouched. Otherwise the check runs before the event,
// so listeners see the resulting streak.
void GameManager::DebugSetCurrentDate(const std::string& date) {
    auto parsed = engine::DateTimeBinary::Parse(date);
    if (!parsed) {
        engine::Log::Warning("Set current date: \"{0}\" is not a date", date);
        return;
    }
    currentDate = parsed->WallSeconds();
    engine::Log::Debug("Set current date {0}", parsed->ToString());
    CheckNewDay();
    OnCurrentDateSet.Raise(*parsed);
}

// Starts a warm-up after one second. The manager is tested when the delay ends, not when it is
// scheduled.
void GameManager::CheckAdsAvailable() {
    Vellum::Delayable::StartWithDelay(
        GetGameObject(), 1.0f,
        [this] {
            if (!adsManager) return;
            // Chains that have finished are dropped; two warm-ups may overlap.
            std::erase_if(availabilityChains, [](const auto& c) {
                return c->remaining.empty() && !c->handler.Active();
            });
            auto chain = std::make_shared<AvailabilityChain>();
            chain->remaining = {AdsManager::LocationList::unlock_ball_iv,
                                AdsManager::LocationList::unlock_theme_iv,
                                AdsManager::LocationList::continue_iv};
            availabilityChains.push_back(chain);
            AskNextAvailability(chain);
        },
        "CheckAdsAvailable");
}

// Takes one location, waits for a status change, then calls itself for the next, until the list is
// empty. With three locations, the third answer finds nothing left and the chain ends.
void GameManager::AskNextAvailability(const std::shared_ptr<AvailabilityChain>& chain) {
    if (!adsManager || chain->remaining.empty()) return;
    AdsManager::LocationList location = chain->remaining.front();
    chain->remaining.erase(chain->remaining.begin());
    // A fresh handler per step: it reacts to the first status change of any location.
    std::weak_ptr<AvailabilityChain> weak = chain;
    // Subscribed before the question is asked, so an answer raised during the call itself is not
    // missed. The weak pointer lets clearing availabilityChains end the chain.
    chain->handler = adsManager->OnAdsAvailableStatusChanged.Subscribe([this, weak] {
        auto c = weak.lock();
        if (!c) return;
        // After the last location no new handler replaces this one, so it must be inactive for the
        // clean-up in CheckAdsAvailable to drop the chain.
        c->handler.Unsubscribe();
        AskNextAvailability(c);
    });
    adsManager->CheckAdAvailable(location);
}

}  // namespace hexfall
