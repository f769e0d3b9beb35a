#pragma once
// Times the frame rate of one game: starts the AverageFpsCounter on the same object when a game
// starts and stops it when the player leaves after a game over, reporting the game's average to
// the session for its end-of-game analytics event. It follows the session's events; the session
// does not know it.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "framework/ioc/Dependency.h"

namespace hexfall {

class AverageFpsCounter;
class GameManager;

class AverageFpsLogger : public engine::Component {
    VELLUM_DEPENDENCIES(AverageFpsLogger, engine::Component)
public:
    /// The counter on the same object, found when created; null when the object has none.
    hexfall::AverageFpsCounter* AverageFpsCounter() const { return avgFpsCounter.GetLive(); }

    /// The session whose games are timed.
    hexfall::GameManager* GameManager() const { return gameManager; }
    void SetGameManager(hexfall::GameManager* v) { gameManager = v; }

    void Awake() override;
    void Start() override;
    void StartSession();
    void StopSession();

private:
    hexfall::AverageFpsCounter* Counter();
    void GameManagerOnLeaveGame();

    engine::Handle<hexfall::AverageFpsCounter> avgFpsCounter;
    hexfall::GameManager* gameManager = nullptr;
    std::vector<engine::ScopedSubscription> subscriptions;
};

}  // namespace hexfall
