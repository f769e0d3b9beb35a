#pragma once
// The danger zone above the launcher: after every inserted line it lights a warning line when
// the bubbles come within three rows of the bottom, and a warning background within two. The
// session events of a game's end and start switch both off.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "framework/ioc/Dependency.h"

namespace engine {
class Animator;
}

namespace hexfall {

class BubbleGrid;
class GameManager;
class SoundManager;

class NearGameOverArea : public engine::Component {
    VELLUM_DEPENDENCIES(NearGameOverArea, engine::Component)
public:
    /// Bool parameter of both animators.
    static constexpr const char* IS_ENABLED = "isEnabled";
    /// Seconds; kept for the tuning files, no step reads it.
    static constexpr float TWEEN_TIME = 0.3f;

    engine::Animator* lineAnimator = nullptr;
    engine::Animator* bgAnimator = nullptr;

    hexfall::BubbleGrid* BubbleGrid() const { return bubbleGrid; }
    void SetBubbleGrid(hexfall::BubbleGrid* value) { bubbleGrid = value; }
    hexfall::GameManager* GameManager() const { return gameManager; }
    void SetGameManager(hexfall::GameManager* value) { gameManager = value; }
    hexfall::SoundManager* SoundManager() const { return soundManager; }
    void SetSoundManager(hexfall::SoundManager* value) { soundManager = value; }

    void Start() override;
    void OnDestroy() override;

    void OnLineInserted();
    void GameManagerOnGoToHome();
    void GameManagerOnGameOverEnded();
    void GameManagerOnGameOverDisplayContinue();
    void GameManagerOnRetry();

private:
    void SetAnimatorEnabled(engine::Animator* animator, bool value);
    void DisableAll();

    hexfall::BubbleGrid* bubbleGrid = nullptr;
    hexfall::GameManager* gameManager = nullptr;
    hexfall::SoundManager* soundManager = nullptr;
    std::vector<engine::ScopedSubscription> subscriptions;
};

}  // namespace hexfall
