#pragma once
// The booster button of the play screen. It fills with points from bursting and collected
// bubbles; when full, and while the launcher may aim, a press doubles the balls of the next
// volley. A second press before shooting cancels it and gives the points back. The booster is
// spent at the end of the turn, when the session resets the multiplier. Collected bubbles fly
// into the booster's icon and go back to their pool there. At the end of a turn the points of
// bubbles still falling or flying are counted at once (they add nothing when they arrive), so
// the turn leaves the gauge where a kept run finds it.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "framework/ioc/Dependency.h"

namespace engine {
class Animator;
class ParticleSystem;
}  // namespace engine

namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

namespace hexfall {

class Bubble;
class GameManager;
class Launcher;
class SoundManager;

class MultiplierBooster : public engine::Component {
    VELLUM_DEPENDENCIES(MultiplierBooster, engine::Component)
public:
    // Parameters of the booster's own animation state machine.
    /// Bool: the booster is active for the coming volley.
    static constexpr const char* b_isBoosterUsed = "isUsed";
    /// Bool: full and usable now.
    static constexpr const char* b_isBoosterReady = "isReady";
    /// Trigger: the gauge changed.
    static constexpr const char* t_boosterFilled = "Filled";
    /// Bool: the booster is visible.
    static constexpr const char* IS_SHOWN = "isShown";

    /// Seconds a collected bubble takes to fly into the icon.
    static constexpr float ABSORB_TIME = 0.4f;
    /// Seconds after a retry before the booster shows.
    static constexpr float SHOW_DELAY = 2.5f;
    /// Sound channel of the booster's sounds.
    static constexpr int SOUND_CHANNEL = 3;

    // --- Scene data and tuning.
    /// Points needed to fill the booster.
    int bubblesScoreCount = 2;
    int absorbBubbleScore = 10;
    int absorbMultiplierBubbleScore = 20;
    int destroyBubbleScore = 1;
    int destroyMultiplierBubbleScore = 5;
    /// Gauge images; each one's fill amount shows the filling.
    std::vector<engine::ui::Image*> progresses;
    engine::ui::Button* button = nullptr;
    /// Icon whose colour is restored on reset.
    engine::ui::Image* multiplierIcon = nullptr;
    /// Plays when the booster is full.
    engine::ParticleSystem* readyParticleSystem = nullptr;
    /// Halo behind the button, lit and pulsing only while the booster can be used.
    engine::ui::Image* readyGlow = nullptr;
    /// Seconds an early tap shakes the icon.
    static constexpr float NOT_READY_SHAKE_TIME = 0.35f;

    // --- Collaborators (injected; the session and the launcher are required at Start).
    hexfall::GameManager* GameManager() const { return gameManager; }
    void SetGameManager(hexfall::GameManager* value) { gameManager = value; }
    hexfall::Launcher* Launcher() const { return launcher; }
    void SetLauncher(hexfall::Launcher* value) { launcher = value; }
    hexfall::SoundManager* SoundManager() const { return soundManager; }
    void SetSoundManager(hexfall::SoundManager* value) { soundManager = value; }

    // --- Properties.
    bool IsReady() const { return currentScore >= bubblesScoreCount; }
    int CurrentScore() const { return currentScore; }
    int PrevScore() const { return prevScore; }
    bool HasBeenUsed() const { return hasBeenUsed; }
    /// Seconds left of the shake that answers a tap before the booster is full.
    float NotReadyShakeLeft() const { return notReadyShakeLeft; }
    engine::Animator* Animator() const { return an; }
    /// min(currentScore / bubblesScoreCount, 1).
    float GaugeValue() const;

    // --- Commands.
    /// Fills the booster at once (debug command "booster_fill").
    void ManualFill();
    /// Every gauge image's fill amount becomes `coef`.
    void SetProgress(float coef);
    /// The gauge of a kept run.
    void RestoreScore(int current, int previous);
    /// Counts now the points of every bubble still falling or flying to the icon; those add
    /// nothing when they arrive. Calling it again counts only bubbles let go since.
    void SettleBubblesInFlight();
    void ResetBooster();
    void CheckScore();
    /// Handler of the session's OnMultiballUsed: the booster is spent.
    void UseBooster();
    /// Handler of the button's click.
    void OnButtonClicked();

    // --- Session handlers.
    void GameManagerOnBubbleDestroyed(Bubble* b);
    void GameManagerOnBubbleCollected(Bubble* b);
    void GameManagerOnRetry();
    void GameManagerOnGameOver();
    void GameManagerOnGameOverChooseContinue();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void SetShown(bool shown);
    bool IsSettled(const Bubble& b) const;
    engine::Routine SettleAtEndOfFrame();
    /// A collected bubble reached the icon.
    void OnBubbleAbsorbed(Bubble* b, bool multiplier);
    void CancelDelays();
    void AnimateReadyGlow();
    void AnimateNotReadyShake();
    /// Where collected bubbles fly: the world point under the booster's icon.
    engine::Vec3 WorldPosition() const;

    hexfall::GameManager* gameManager = nullptr;
    hexfall::Launcher* launcher = nullptr;
    hexfall::SoundManager* soundManager = nullptr;

    int currentScore = 0;
    int prevScore = 0;
    engine::Animator* an = nullptr;
    bool hasBeenUsed = true;
    float notReadyShakeLeft = 0.0f;
    engine::Color glowColor;
    /// Bubbles on their way whose points are counted already.
    std::vector<engine::Handle<Bubble>> settled;
    std::vector<engine::ScopedSubscription> subscriptions;
};

}  // namespace hexfall
