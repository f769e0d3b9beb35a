#pragma once
// On the home screen, presents every achievement waiting in the registry's queue, one after the
// other with a second between them: the skin won, why, and a button to equip it at once.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "framework/ioc/Dependency.h"

namespace engine {
class Transform;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace hexfall {

class Achievement;
class AchievementManager;
class AnimsHelper;
class SkinsPanelUI;
class GameManager;

class HomeAchievementPopupUI : public engine::Component {
    VELLUM_DEPENDENCIES(HomeAchievementPopupUI, engine::Component)
public:
    static constexpr const char* THEME_TITLE = "NEW THEME UNLOCKED!";
    static constexpr const char* BALL_TITLE = "NEW BALL UNLOCKED!";
    /// Seconds between closing one announcement and showing the next.
    static constexpr float NEXT_WAIT = 1.0f;

    engine::ui::Text* title = nullptr;
    engine::ui::Text* skinName = nullptr;
    engine::Transform* image = nullptr;
    engine::ui::Text* desc = nullptr;
    engine::ui::Button* closeButton = nullptr;
    engine::ui::Button* equipButton = nullptr;

    AchievementManager* AchievementsManager() const { return achievementsManager; }
    void SetAchievementsManager(AchievementManager* v) { achievementsManager = v; }
    /// The skins panel, which makes the reward pictures.
    SkinsPanelUI* SkinsUI() const { return skinsUI; }
    void SetSkinsUI(SkinsPanelUI* v) { skinsUI = v; }
    hexfall::GameManager* GameManager() const { return gameManager; }
    void SetGameManager(hexfall::GameManager* v) { gameManager = v; }

    /// Shows the next pending achievement, when at home.
    void DisplayNextAchievement();
    void Hide();
    void Equip();
    bool Displayed() const;
    Achievement* CurrentAchievement() const { return currentAchievement; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    AchievementManager* achievementsManager = nullptr;
    SkinsPanelUI* skinsUI = nullptr;
    hexfall::GameManager* gameManager = nullptr;
    AnimsHelper* animsHelper = nullptr;
    Achievement* currentAchievement = nullptr;
    std::vector<engine::ScopedSubscription> subscriptions;
};

}  // namespace hexfall
