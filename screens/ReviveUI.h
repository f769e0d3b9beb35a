#pragma once
// The one revive of a run: offered for a rewarded video, with a countdown gauge that pulses
// once a second; without a connection the offer waits for one while the countdown runs.

#include <limits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "framework/ioc/Dependency.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui
namespace Vellum {
class Delayable;
}

namespace hexfall {

class AdsManager;
class AnimsHelper;
class GameManager;
class MenuButton;

class ReviveUI : public engine::Component {
    VELLUM_DEPENDENCIES(ReviveUI, engine::Component)

public:
    static constexpr float GAME_OVER_WAIT = 1.5f;
    static constexpr float GAME_OVER_SHORT_WAIT = 0.5f;
    static constexpr const char* CONTINUE_IVID = "revive_iv";
    static constexpr float IDLE_TIME = std::numeric_limits<float>::lowest();

    float secondsToWait = 5.0f;
    engine::ui::Image* countdownImage = nullptr;
    MenuButton* continueButton = nullptr;
    engine::ui::Button* leaveButton = nullptr;
    engine::ui::Text* highScore = nullptr;
    engine::ui::Text* currentScore = nullptr;
    engine::GameObject* countdownGauge = nullptr;
    engine::GameObject* connectionTr = nullptr;

    hexfall::GameManager* GameManager() const { return gameManager; }
    void SetGameManager(hexfall::GameManager* v) { gameManager = v; }
    hexfall::AdsManager* AdsManager() const { return adsManager; }
    void SetAdsManager(hexfall::AdsManager* v) { adsManager = v; }

    void Stop();
    /// The offer is on screen and no choice has been made yet.
    bool Offering() const { return offering; }
    bool CountingDown() const { return startTime > 0.0f; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Offer();
    void Present(bool hasConnection);
    void Continue();
    void Leave();
    void RewardResult(bool received);
    engine::Routine PulseRoutine();
    engine::Routine CheckConnectionRoutine();

    hexfall::GameManager* gameManager = nullptr;
    hexfall::AdsManager* adsManager = nullptr;
    AnimsHelper* animsHelper = nullptr;
    float startTime = IDLE_TIME;
    bool offering = false;
    bool awaitingReward = false;
    bool listeningToRewards = false;
    engine::RoutineHandle checkConnectionRoutine;
    engine::RoutineHandle pulseRoutine;
    engine::Handle<Vellum::Delayable> countdownStart;
    engine::Handle<Vellum::Delayable> timeOut;
    std::vector<engine::ScopedSubscription> subscriptions;
};

}  // namespace hexfall
