#pragma once
// The banner shown during play at the moment an achievement that is announced at once is
// achieved: what was unlocked and why, for a few seconds.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "framework/ioc/Dependency.h"

namespace engine {
class Transform;
namespace ui {
class Text;
}
}  // namespace engine

namespace hexfall {

class Achievement;
class AchievementManager;
class AnimsHelper;
class SkinsPanelUI;

class AchievementPopupUI : public engine::Component {
    VELLUM_DEPENDENCIES(AchievementPopupUI, engine::Component)
public:
    static constexpr const char* THEME_TITLE = "NEW THEME UNLOCKED !";
    static constexpr const char* BALL_TITLE = "NEW BALL UNLOCKED !";

    engine::ui::Text* title = nullptr;
    /// Slot of the reward picture.
    engine::Transform* image = nullptr;
    engine::ui::Text* desc = nullptr;
    /// Seconds the banner stays.
    float timeToDisplay = 3.0f;

    AchievementManager* AchievementsManager() const { return achievementsManager; }
    void SetAchievementsManager(AchievementManager* v) { achievementsManager = v; }
    /// The skins panel, which makes the reward pictures.
    SkinsPanelUI* SkinsUI() const { return skinsUI; }
    void SetSkinsUI(SkinsPanelUI* v) { skinsUI = v; }

    void AchievementsManagerOnAchieved(Achievement* a);
    bool Displayed() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    AchievementManager* achievementsManager = nullptr;
    SkinsPanelUI* skinsUI = nullptr;
    AnimsHelper* animsHelper = nullptr;
    engine::ScopedSubscription achieved;
};

}  // namespace hexfall
