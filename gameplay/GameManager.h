#pragma once
// The session controller of the play scene: home, playing, pause and game over; the counters of
// a run (wave number = score, balls per volley, booster multiplier, the one revive); the daily
// streak; muting while advertisements are on screen. It draws nothing: it turns commands from
// screens, the grid, the collectors and the booster into state changes and announces each one
// through its events.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "framework/ioc/Dependency.h"
#include "gameplay/LevelData.h"
#include "gameplay/RunState.h"

namespace engine {
class Animator;
class SystemClock;
struct LocalDateTime;
}  // namespace engine

namespace hexfall {

class AdsManager;
class Bubble;
class BubbleGrid;
class BubblesCollector;
class Launcher;
class MultiplierBooster;
class Profile;
class SoundManager;

class GameManager : public engine::Component {
    VELLUM_DEPENDENCIES(GameManager, engine::Component)

public:
    enum class STATE { HOME = 0, PLAYING = 1, PAUSE = 2, GAMEOVER = 3 };

    using GameManagerDelegate = engine::Event<>;
    using BubbleDelegate = engine::Event<Bubble*>;

    /// A kept run taken up again starts quicker than a new game, whose field build and
    /// launcher entrance it has already seen: seconds from its start to its field, and to its
    /// launcher ready (and the booster shown).
    static constexpr float RESUME_FIELD_WAIT = 0.25f;
    static constexpr float RESUME_READY_WAIT = 1.0f;

    // Scene data.
    std::vector<LevelData> levels;
    int startBallsCount = 1;
    engine::Animator* wallLeftAniamtor = nullptr;
    engine::Animator* wallRightAniamtor = nullptr;
    bool isDebugBuild = false;
    /// The local calendar; the scene sets the platform's clock (tests a settable one).
    engine::SystemClock* systemClock = nullptr;
    /// The booster whose gauge is part of the run; a field without one keeps no gauge.
    MultiplierBooster* booster = nullptr;

    // Injected.
    hexfall::BubblesCollector* BubblesCollector() const { return bubblesCollector; }
    void SetBubblesCollector(hexfall::BubblesCollector* v) { bubblesCollector = v; }
    hexfall::SoundManager* SoundManager() const { return soundManager; }
    void SetSoundManager(hexfall::SoundManager* v) { soundManager = v; }
    hexfall::BubbleGrid* BubbleGrid() const { return bubbleGrid; }
    void SetBubbleGrid(hexfall::BubbleGrid* v) { bubbleGrid = v; }
    hexfall::Launcher* Launcher() const { return launcher; }
    void SetLauncher(hexfall::Launcher* v) { launcher = v; }
    hexfall::Profile* Profile() const { return profile; }
    void SetProfile(hexfall::Profile* v) { profile = v; }
    hexfall::AdsManager* AdsManager() const { return adsManager; }
    void SetAdsManager(hexfall::AdsManager* v) { adsManager = v; }

    // Read-only properties.
    int BallsLaunchCount() const { return ballsLaunchCount * ballsMultiplier; }
    int WavesCount() const { return wavesCount; }
    bool BoosterActivated() const { return ballsMultiplier > 1; }
    STATE State() const { return state; }
    bool IsDebugBuild() const { return isDebugBuild; }
    bool Retried() const { return retried; }
    /// The frame rate of the game that ends, as its measurer reported it; 0 when none did.
    float AverageFps() const { return averageFps; }
    /// The run in play as it stands now, from the session and the parts that play it; taking
    /// it changes nothing.
    RunState Run() const;
    /// The run as a turn leaves it: the booster's points of bubbles still falling or flying are
    /// counted first (they add nothing when they arrive), whatever order the end of the frame
    /// runs its steps in.
    RunState SettledRun();
    /// A kept run is being laid out: from ContinueRun until its field is set.
    bool Resuming() const { return resuming.has_value(); }

    // Events.
    GameManagerDelegate OnRetry;
    GameManagerDelegate OnEndOfTurn;
    GameManagerDelegate OnGameOver;
    GameManagerDelegate OnGameOverDisplayContinue;
    GameManagerDelegate OnGameOverChooseContinue;
    /// The player leaves after a game over: raised before the end-of-game analytics event,
    /// so that whoever measures the game (the frame-rate logger) reports it through
    /// ReportAverageFps first. OnGameOverChooseLeave follows the analytics event.
    GameManagerDelegate OnLeaveGame;
    GameManagerDelegate OnGameOverChooseLeave;
    GameManagerDelegate OnGameOverEnded;
    GameManagerDelegate OnGoToHome;
    GameManagerDelegate OnPause;
    GameManagerDelegate OnResume;
    GameManagerDelegate OnMultiballUpdated;
    GameManagerDelegate OnMultiballUsed;
    BubbleDelegate OnBubbleCollected;
    BubbleDelegate OnBubbleDestroyed;
    GameManagerDelegate OnConsecutiveDaysUpdated;
    GameManagerDelegate OnLostFocus;
    GameManagerDelegate OnReceivedFocus;
    /// The console moved the current date (set_current_day).
    engine::Event<const engine::LocalDateTime&> OnCurrentDateSet;

    // Commands.
    void Retry();
    /// Starts a game that goes on from a kept run: the counters at once, the field at the next
    /// field build, then the launcher's ball, the booster's gauge and the game's draws.
    void ContinueRun(const RunState& run);
    void GoToHome();
    void Pause();
    void Resume();
    void EndOfTurn();
    void GameOver();
    void DisplayContinue();
    void ContinueChooseContinue();
    void ContinueChooseLeave();
    void GameOverEnded();
    void ActivateBooster();
    void DeactiateBooster();
    void UpdateBallsCount();
    void BubbleDestroyed(Bubble* b);
    int GetLevelScore() const;
    void DebugSetCurrentDate(const std::string& date);
    void CheckNewDay();
    /// The frame rate of the game being left, for the end-of-game analytics event.
    void ReportAverageFps(float fps) { averageFps = fps; }

    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;

private:
    void ResetPools();
    void BeginRun(int waves, int ballsPerVolley, bool reviveUsed);
    void FinishResume();
    void SetWallsShown(bool shown);
    void CheckAdsAvailable();
    /// One warm-up of the rewarded-video availability (defined with the code that runs it).
    struct AvailabilityChain;
    void AskNextAvailability(const std::shared_ptr<AvailabilityChain>& chain);
    void UpdateConsecutiveDays();
    void BreakConsecutiveDays();
    void SaveDay();
    void SaveProfile();
    void SetSoundAndMusic(bool active);

    hexfall::BubblesCollector* bubblesCollector = nullptr;
    hexfall::SoundManager* soundManager = nullptr;
    hexfall::BubbleGrid* bubbleGrid = nullptr;
    hexfall::Launcher* launcher = nullptr;
    hexfall::Profile* profile = nullptr;
    hexfall::AdsManager* adsManager = nullptr;

    int currentLevel = 1;
    int levelIndex = 0;
    int ballsLaunchCount = 1;
    int wavesCount = 1;
    int ballsMultiplier = 1;
    bool canPause = false;
    STATE state = STATE::HOME;
    bool retried = false;
    float averageFps = 0.0f;
    /// Local date and time of "now" as the day check sees it (seconds since the epoch, local).
    long long currentDate = 0;
    bool canCheckDate = false;

    /// The kept run being resumed, until its field is laid out.
    std::optional<RunState> resuming;
    engine::ScopedSubscription resumeSubscription;
    std::vector<engine::ScopedSubscription> subscriptions;
    std::vector<engine::ScopedSubscription> adsSubscriptions;
    std::vector<std::shared_ptr<AvailabilityChain>> availabilityChains;
};

}  // namespace hexfall
