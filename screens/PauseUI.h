#pragma once
// The pause panel: resume, retry and home; a release anywhere on the screen resumes too, unless
// the window has lost its focus and not yet regained it.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "framework/ioc/Dependency.h"

namespace engine::ui {
class Button;
}

namespace hexfall {

class AnimsHelper;
class GameManager;
class SettingsUI;
class TapLock;

class PauseUI : public engine::Component {
    VELLUM_DEPENDENCIES(PauseUI, engine::Component)

public:
    static constexpr float FADE_IN = 0.1f;
    static constexpr float FADE_OUT = 0.5f;

    engine::ui::Button* playButton = nullptr;
    engine::ui::Button* retryButton = nullptr;
    engine::ui::Button* homeButton = nullptr;
    /// Opens `settings` over the paused game; the pause panel comes back when they close.
    engine::ui::Button* settingsButton = nullptr;
    SettingsUI* settings = nullptr;

    hexfall::GameManager* GameManager() const { return gameManager; }
    void SetGameManager(hexfall::GameManager* v) { gameManager = v; }

    void Hide();
    bool LostFocus() const { return lostFocus; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Show();
    void Resume();

    hexfall::GameManager* gameManager = nullptr;
    AnimsHelper* animsHelper = nullptr;
    TapLock* tapLock = nullptr;
    bool lostFocus = false;
    long shownFrame = -1;
    bool pressSeen = false;
    std::vector<engine::ScopedSubscription> subscriptions;
    bool backFromSettings = false;
};

}  // namespace hexfall
