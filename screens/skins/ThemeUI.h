#pragma once
// The skins panel item of one theme: five colour swatches, the equipped frame and the badge.

#include <string>
#include <vector>

#include "framework/ioc/Dependency.h"
#include "screens/skins/RewardUI.h"

namespace engine {
class Animator;
}

namespace hexfall {

class AchievementManager;
class Profile;
class SkinsPanelUI;
class Theme;

class ThemeUI : public RewardUI {
    VELLUM_DEPENDENCIES(ThemeUI, RewardUI)
public:
    // --- Template parts.
    SkinsPanelUI* panel = nullptr;
    engine::ui::Image* outlineEquiped = nullptr;
    /// Swatches of COLOR_BG, COLOR_BG_2, COLOR_BALL_1, COLOR_BALL_2, COLOR_BALL_3.
    std::vector<engine::ui::Image*> themeColors;

    hexfall::Profile* Profile() const { return profile; }
    void SetProfile(hexfall::Profile* v) { profile = v; }
    hexfall::AchievementManager* AchievementManager() const { return achievementManager; }
    void SetAchievementManager(hexfall::AchievementManager* v) { achievementManager = v; }

    const hexfall::Theme* Theme() const { return theme; }
    bool IsEquiped() const { return isEquiped; }
    bool IsNew() const { return isNew; }

    /// Shows `t`; with `updateState` the profile's stored state may lock it or mark it new.
    void Init(const hexfall::Theme& t, bool updateState = true);
    /// Equips the theme, or opens the locked-skin popup when it is locked.
    void Equip();
    void Unequip();
    void Lock();
    void Unlock() override;
    void SetAlphaImage(float f) override;
    void SetAsNew();
    /// The item's button.
    void Clicked();
    void SetAsThumbnail() override {}
    std::string SkinName() const override;

    void Awake() override;

private:
    hexfall::Profile* profile = nullptr;
    hexfall::AchievementManager* achievementManager = nullptr;
    engine::Animator* an = nullptr;
    bool isEquiped = false;
    bool isNew = false;
    const hexfall::Theme* theme = nullptr;
};

}  // namespace hexfall
