/*
 * Presents pending achievements one at a time while the game is at home. Going home, regaining
 * focus and the delay started by Hide all lead to DisplayNextAchievement, which fills and shows
 * the popup. Closing or equipping leads back to Hide, and so to the next one. As it has several
 * callers, DisplayNextAchievement checks for itself whether it may run.
 */
#include "screens/skins/HomeAchievementPopupUI.h"

#include "achievements/Achievement.h"
#include "achievements/AchievementManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/timing/Delayable.h"
#include "gameplay/GameManager.h"
#include "screens/AnimsHelper.h"
#include "screens/skins/RewardUI.h"
#include "screens/skins/SkinsPanelUI.h"

namespace hexfall {

void HomeAchievementPopupUI::DeclareDependencies(
    Vellum::IOC::SlotList<HomeAchievementPopupUI>& slots) {
    slots.Property(&HomeAchievementPopupUI::SetAchievementsManager);
    slots.Property(&HomeAchievementPopupUI::SetSkinsUI);
    slots.Property(&HomeAchievementPopupUI::SetGameManager);
}

void HomeAchievementPopupUI::Awake() {
    animsHelper = GetGameObject().GetComponent<AnimsHelper>();
    if (closeButton)
        subscriptions.emplace_back(closeButton->OnClick.Subscribe([this] {
            // A click while the popup is hidden would otherwise start another wait.
            if (Displayed()) Hide();
        }));
    if (equipButton)
        subscriptions.emplace_back(equipButton->OnClick.Subscribe([this] {
            if (Displayed()) Equip();
        }));
}

void HomeAchievementPopupUI::Start() {
    if (animsHelper) animsHelper->Hide();
    if (!gameManager) return;
    subscriptions.emplace_back(
        gameManager->OnGoToHome.Subscribe([this] { DisplayNextAchievement(); }));
    subscriptions.emplace_back(
        gameManager->OnReceivedFocus.Subscribe([this] { DisplayNextAchievement(); }));
}

void HomeAchievementPopupUI::OnDestroy() {
    subscriptions.clear();
}

bool HomeAchievementPopupUI::Displayed() const {
    return animsHelper && animsHelper->Displayed();
}

void HomeAchievementPopupUI::DisplayNextAchievement() {
    // Tested on each call, because the player may have left home during the wait.
    if (!gameManager || gameManager->State() != GameManager::STATE::HOME) return;
    if (!achievementsManager || !achievementsManager->HasPendingAchievments()) return;
    // One at a time: the next waits for this one to be closed.
    if (Displayed()) return;
    // Fetched only once no popup is open: Equip acts on currentAchievement, so replacing it under
    // an open popup would equip a different skin from the one shown.
    currentAchievement = achievementsManager->NextPendingAchievement();
    if (!currentAchievement) return;
    const bool theme = currentAchievement->rewardType == Achievement::REWARD_TYPE::THEME;
    if (title) title->SetText(theme ? THEME_TITLE : BALL_TITLE);
    RewardUI* reward = skinsUI ? skinsUI->RewardGraphic(*currentAchievement) : nullptr;
    if (!reward) return;
    if (skinName) skinName->SetText(reward->SkinName());
    if (desc) desc->SetText(currentAchievement->description);
    // skinsUI needs no test here, since a reward can only have come from it.
    if (image) skinsUI->AttachGraphicTo(*currentAchievement, *image, true);
    if (animsHelper) animsHelper->Show();
}

void HomeAchievementPopupUI::Hide() {
    if (animsHelper) animsHelper->Hide();
    if (!gameManager) return;
    // The delay runs on the game manager's object and can outlast this popup, hence the handle.
    engine::Handle<HomeAchievementPopupUI> self(this);
    Vellum::Delayable::StartWithDelay(
        gameManager->GetGameObject(), NEXT_WAIT,
        [self] {
            if (HomeAchievementPopupUI* popup = self.GetLive()) popup->DisplayNextAchievement();
        },
        "next achievement");
}

void HomeAchievementPopupUI::Equip() {
    // Equips before hiding, while currentAchievement is still the one on show.
    if (currentAchievement) currentAchievement->Equip();
    Hide();
}

}  // namespace hexfall
