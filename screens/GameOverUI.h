#pragma once
// The end of a run: the score and the best, a badge for a new record; a touch, or the waiting
// time running out, goes home.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "framework/ioc/Dependency.h"

namespace engine {
class Animator;
}
namespace engine::ui {
class Text;
}
namespace Vellum {
class Delayable;
}

namespace hexfall {

class AnimsHelper;
class GameManager;
class Profile;

class GameOverUI : public engine::Component {
    VELLUM_DEPENDENCIES(GameOverUI, engine::Component)

public:
    static constexpr float SHOW_DELAY = 1.0f;

    engine::ui::Text* scoreText = nullptr;
    engine::ui::Text* bestText = nullptr;
    engine::Animator* newRecordAnimator = nullptr;
    float maxWaitTime = 5.0f;

    hexfall::GameManager* GameManager() const { return gameManager; }
    void SetGameManager(hexfall::GameManager* v) { gameManager = v; }
    hexfall::Profile* Profile() const { return profile; }
    void SetProfile(hexfall::Profile* v) { profile = v; }

    void Hide();
    void GoToHome();
    bool Displayed() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Results();

    hexfall::GameManager* gameManager = nullptr;
    hexfall::Profile* profile = nullptr;
    AnimsHelper* animsHelper = nullptr;
    engine::Handle<Vellum::Delayable> maxWaitDelay;
    std::vector<engine::ScopedSubscription> subscriptions;
};

}  // namespace hexfall
