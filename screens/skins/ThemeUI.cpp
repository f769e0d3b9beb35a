/*
 * Draws one theme's swatches and moves the item between locked, new and equipped, keeping the
 * profile in step. Init supplies the theme that Equip, Lock and Unlock work on; until then the
 * theme is null and Equip stops early. A click only selects the item through the panel, while
 * Equip writes the profile first and then has the panel apply the theme.
 */
#include "screens/skins/ThemeUI.h"

#include "achievements/AchievementManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "framework/ioc/ComponentExtensions.h"
#include "gameplay/Profile.h"
#include "screens/skins/SkinsPanelUI.h"
#include "skins/Theme.h"

namespace hexfall {

namespace {
// Paired by index with themeColors, so themeColors[2] takes COLOR_BALL_1; reordering one means
// reordering the other.
constexpr ColorType SWATCHES[] = {ColorType::COLOR_BG, ColorType::COLOR_BG_2,
                                  ColorType::COLOR_BALL_1, ColorType::COLOR_BALL_2,
                                  ColorType::COLOR_BALL_3};
}

void ThemeUI::DeclareDependencies(Vellum::IOC::SlotList<ThemeUI>& slots) {
    slots.Property(&ThemeUI::SetProfile);
    slots.Property(&ThemeUI::SetAchievementManager);
}

void ThemeUI::Awake() {
    an = GetGameObject().GetComponent<engine::Animator>();
    Vellum::IOC::ComponentExtensions::Inject(this);
}

void ThemeUI::Init(const hexfall::Theme& t, bool updateState) {
    // Only the address is kept, so the theme has to outlive this item.
    theme = &t;
    for (std::size_t i = 0; i < themeColors.size() && i < std::size(SWATCHES); ++i)
        if (themeColors[i]) themeColors[i]->SetColor(t.Get(SWATCHES[i]));
    ShowProgressBar(false);
    if (!updateState || !profile) return;
    const SKIN_STATE state = profile->Data().GetThemeState(t.id);
    if (state == SKIN_STATE::LOCKED)
        Lock();
    else if (state == SKIN_STATE::NEW)
        SetAsNew();
}

void ThemeUI::Equip() {
    if (isLocked) {
        if (panel) panel->ShowLockedPopup(this);
        return;
    }
    if (!theme) return;
    isEquiped = true;
    if (isNew) {
        isNew = false;
        if (an) an->SetBool("isNew", false);
    }
    if (profile) {
        // Overwriting NEW here keeps the next Init from marking the theme as new again.
        profile->Data().themeStates[theme->id] = SKIN_STATE::UNLOCKED;
        profile->Save();
    }
    SetNotification(NotificationType::EQUIPED);
    const hexfall::Theme* equiped =
        panel && panel->EquipedTheme() ? panel->EquipedTheme()->Theme() : theme;
    if (outlineEquiped && equiped)
        outlineEquiped->SetColor(equiped->Get(ColorType::COLOR_UI_BUTTONS));
    if (panel) panel->ApplyTheme(*theme);
    if (achievementManager) achievementManager->Equip(Achievement::REWARD_TYPE::THEME, theme->id);
}

void ThemeUI::Unequip() {
    const hexfall::Theme* equiped =
        panel && panel->EquipedTheme() ? panel->EquipedTheme()->Theme() : theme;
    // Alpha 0 hides the frame without disabling the image; Equip sets the colour again to show it.
    if (outlineEquiped && equiped)
        outlineEquiped->SetColor(equiped->Get(ColorType::COLOR_UI_BUTTONS).WithAlpha(0.0f));
    isEquiped = false;
    ClearNotification();
}

void ThemeUI::Lock() {
    // A stored LOCKED state has no effect on a theme whose own isLocked is false.
    if (!theme || !theme->isLocked) return;
    isLocked = true;
    ShowProgressBar(true);
    SetAlphaImage(0.5f);
}

// Restores the full alpha that Lock halved and stores NEW, which a later Init turns into the
// badge.
void ThemeUI::Unlock() {
    SetAlphaImage(1.0f);
    isLocked = false;
    // Saved by the achievement's own save right after.
    if (profile && theme) profile->Data().themeStates[theme->id] = SKIN_STATE::NEW;
}

void ThemeUI::SetAlphaImage(float f) {
    for (engine::ui::Image* swatch : themeColors)
        if (swatch) swatch->SetAlpha(f);
}

void ThemeUI::SetAsNew() {
    isNew = true;
    SetNotification(NotificationType::NEW);
    if (an) an->SetBool("isNew", true);
}

void ThemeUI::Clicked() {
    if (!panel) return;
    panel->SelectTheme(this);
    if (an) an->SetTrigger("Action");
}

std::string ThemeUI::SkinName() const {
    return theme ? theme->themeName : std::string();
}

}  // namespace hexfall
