#pragma once
// The skins panel item of one ball skin: its icon, tinted by the theme (the equipped ball in
// COLOR_UI_BG, the others in COLOR_TEXT), the equipped frame and the badge.

#include <string>

#include "engine/core/Event.h"
#include "framework/ioc/Dependency.h"
#include "screens/skins/RewardUI.h"

namespace engine {
class Animator;
}

namespace hexfall {

class AchievementManager;
class Ball;
class Profile;
class SkinsPanelUI;
class Theme;

class BallUI : public RewardUI {
    VELLUM_DEPENDENCIES(BallUI, RewardUI)
public:
    // --- Template parts.
    SkinsPanelUI* panel = nullptr;
    engine::ui::Image* outlineEquiped = nullptr;
    engine::ui::Image* ballIcon = nullptr;

    hexfall::Profile* Profile() const { return profile; }
    void SetProfile(hexfall::Profile* v) { profile = v; }
    AchievementManager* AchievementsManager() const { return achievementsManager; }
    void SetAchievementsManager(AchievementManager* v) { achievementsManager = v; }

    const hexfall::Ball* Ball() const { return ball; }
    bool IsEquiped() const { return isEquiped; }
    bool IsNew() const { return isNew; }

    void Init(const hexfall::Ball& b, bool updateState = true);
    void Equip();
    void Unequip();
    void Lock();
    void Unlock() override;
    void SetAlphaImage(float f) override;
    void SetAsNew();
    void Clicked();
    /// Plain white icon, for popups.
    void SetAsThumbnail() override;
    std::string SkinName() const override;
    engine::ui::Image* SkinnableImage() const override { return ballIcon; }

    void OnThemeChange(const Theme& t);
    void OnBallChange(const hexfall::Ball& b);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Recolor(const Theme& t);

    hexfall::Profile* profile = nullptr;
    AchievementManager* achievementsManager = nullptr;
    engine::Animator* an = nullptr;
    bool isEquiped = false;
    bool isNew = false;
    const hexfall::Ball* ball = nullptr;
    engine::ScopedSubscription themeChanged;
    engine::ScopedSubscription ballChanged;
};

}  // namespace hexfall
