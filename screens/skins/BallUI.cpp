/*
 * Keeps one ball's item in step with the saved profile and the equipped theme. Init binds the ball
 * and applies its saved state; equipping, locking and unlocking then change the flags, the look
 * and, where needed, the profile. Colours are worked out again at each theme or ball change from
 * what the panel says is equipped. Equipping is passed on through the panel and the achievement
 * manager.
 */
#include "screens/skins/BallUI.h"

#include "achievements/AchievementManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "framework/ioc/ComponentExtensions.h"
#include "gameplay/Profile.h"
#include "screens/skins/SkinsPanelUI.h"
#include "screens/skins/ThemeUI.h"
#include "skins/Ball.h"
#include "skins/SkinSelection.h"
#include "skins/Theme.h"

namespace hexfall {

void BallUI::DeclareDependencies(Vellum::IOC::SlotList<BallUI>& slots) {
    slots.Property(&BallUI::SetProfile);
    slots.Property(&BallUI::SetAchievementsManager);
}

void BallUI::Awake() {
    an = GetGameObject().GetComponent<engine::Animator>();
    // Init reads the saved state from the profile injected here; without a profile it leaves that
    // state unapplied.
    Vellum::IOC::ComponentExtensions::Inject(this);
}

void BallUI::Start() {
    if (!panel) return;
    if (SkinSelection* selection = panel->SkinSelection()) {
        themeChanged =
            selection->OnThemeChange.Subscribe([this](const Theme& t) { OnThemeChange(t); });
        ballChanged =
            selection->OnBallChange.Subscribe([this](const hexfall::Ball& b) { OnBallChange(b); });
    }
    // Items start after the first theme change when the panel is opened later.
    if (const ThemeUI* equiped = panel->EquipedTheme(); equiped && equiped->Theme())
        Recolor(*equiped->Theme());
}

void BallUI::OnDestroy() {
    RewardUI::OnDestroy();
    themeChanged.Unsubscribe();
    ballChanged.Unsubscribe();
}

void BallUI::OnThemeChange(const Theme& t) {
    Recolor(t);
}

// The ball passed in is not needed: Recolor asks the panel whether this item is the equipped one.
// Items recolour on any ball change, since both the old and the new equipped item change colour.
void BallUI::OnBallChange(const hexfall::Ball& b) {
    (void)b;
    if (!panel) return;
    if (const ThemeUI* equiped = panel->EquipedTheme(); equiped && equiped->Theme())
        Recolor(*equiped->Theme());
}

void BallUI::Recolor(const Theme& t) {
    if (!ballIcon) return;
    const bool equiped = panel && panel->EquipedBall() == this;
    ballIcon->SetColor(t.Get(equiped ? ColorType::COLOR_UI_BG : ColorType::COLOR_TEXT));
    // Set after the colour, which carries an alpha of its own, so a locked icon stays at half
    // opacity.
    ballIcon->SetAlpha(isLocked ? 0.5f : 1.0f);
}

void BallUI::Init(const hexfall::Ball& b, bool updateState) {
    // Only the address is kept, so the ball must outlive this item.
    ball = &b;
    if (ballIcon) ballIcon->SetSprite(b.spriteBig);
    ShowProgressBar(false);
    if (!updateState || !profile) return;
    const SKIN_STATE state = profile->Data().GetBallState(b.id);
    if (state == SKIN_STATE::LOCKED)
        Lock();
    else if (state == SKIN_STATE::NEW)
        SetAsNew();
}

void BallUI::Equip() {
    // A locked ball changes nothing here; the panel explains it instead.
    if (isLocked) {
        if (panel) panel->ShowLockedPopup(this);
        return;
    }
    if (!ball) return;
    isEquiped = true;
    if (isNew) {
        isNew = false;
        if (an) an->SetBool("isNew", false);
    }
    SetNotification(NotificationType::EQUIPED);
    if (profile) {
        // Replaces a saved NEW, so the next Init does not mark the ball as new again.
        profile->Data().ballStates[ball->id] = SKIN_STATE::UNLOCKED;
        profile->Save();
    }
    if (outlineEquiped && panel && panel->EquipedTheme() && panel->EquipedTheme()->Theme())
        outlineEquiped->SetColor(panel->EquipedTheme()->Theme()->Get(ColorType::COLOR_UI_BUTTONS));
    if (panel) panel->ApplyBall(*ball);
    // Raised last, when the profile is saved and the panel has been given the ball.
    if (achievementsManager)
        achievementsManager->OnEquiped.Raise(Achievement::REWARD_TYPE::BALL, ball->id);
}

void BallUI::Unequip() {
    if (outlineEquiped) outlineEquiped->SetAlpha(0.0f);
    isEquiped = false;
    ClearNotification();
}

void BallUI::Lock() {
    // The ball's own data has the last word: one not marked as locked there stays usable even if
    // the profile says LOCKED.
    if (!ball || !ball->isLocked) return;
    isLocked = true;
    ShowProgressBar(true);
    SetAlphaImage(0.5f);
}

void BallUI::Unlock() {
    SetAlphaImage(1.0f);
    isLocked = false;
    if (profile && ball) {
        // Saved as NEW and not UNLOCKED, so a later Init that reads the state shows the badge
        // until the ball is equipped.
        profile->Data().ballStates[ball->id] = SKIN_STATE::NEW;
        profile->Save();
    }
}

void BallUI::SetAlphaImage(float f) {
    if (ballIcon) ballIcon->SetAlpha(f);
}

void BallUI::SetAsNew() {
    isNew = true;
    SetNotification(NotificationType::NEW);
    if (an) an->SetBool("isNew", true);
}

void BallUI::Clicked() {
    if (!panel) return;
    // The click goes to the panel and does not call Equip directly.
    panel->SelectBall(this);
    if (an) an->SetTrigger("Action");
}

void BallUI::SetAsThumbnail() {
    if (ballIcon) ballIcon->SetColor(engine::Color::White());
}

std::string BallUI::SkinName() const {
    return ball ? ball->ballName : std::string();
}

}  // namespace hexfall
