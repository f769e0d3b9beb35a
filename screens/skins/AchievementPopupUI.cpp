/*
 * Shows a timed banner when the achievement manager raises OnAchieved. The handler filters the
 * achievement, fills in the texts, has the skins panel attach the reward picture, then shows the
 * banner and starts the delay that hides it. Awake finds the AnimsHelper that Start and the
 * handler rely on.
 */
#include "screens/skins/AchievementPopupUI.h"

#include "achievements/Achievement.h"
#include "achievements/AchievementManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/timing/Delayable.h"
#include "screens/AnimsHelper.h"
#include "screens/skins/SkinsPanelUI.h"

namespace hexfall {

void AchievementPopupUI::DeclareDependencies(Vellum::IOC::SlotList<AchievementPopupUI>& slots) {
    slots.Property(&AchievementPopupUI::SetAchievementsManager);
    slots.Property(&AchievementPopupUI::SetSkinsUI);
}

void AchievementPopupUI::Awake() {
    animsHelper = GetGameObject().GetComponent<AnimsHelper>();
}

void AchievementPopupUI::Start() {
    if (achievementsManager)
        achieved = achievementsManager->OnAchieved.Subscribe(
            [this](Achievement* a) { AchievementsManagerOnAchieved(a); });
    if (animsHelper) animsHelper->Hide();
}

void AchievementPopupUI::OnDestroy() {
    achieved.Unsubscribe();
}

bool AchievementPopupUI::Displayed() const {
    return animsHelper && animsHelper->Displayed();
}

void AchievementPopupUI::AchievementsManagerOnAchieved(Achievement* a) {
    // The null test comes first because the other two read the achievement.
    if (!a || !a->InstantDisplay() || a->unlockId == -1) return;
    if (title)
        title->SetText(a->rewardType == Achievement::REWARD_TYPE::THEME ? THEME_TITLE : BALL_TITLE);
    if (desc) desc->SetText(a->description);
    if (image && skinsUI) skinsUI->AttachGraphicTo(*a, *image, false);
    if (animsHelper) animsHelper->Show();
    // Each announcement has its own timer; an earlier one still running hides the banner too.
    AnimsHelper* helper = animsHelper;
    // The delay may fire after the helper is gone, so it holds a handle and not the bare pointer.
    engine::Handle<AnimsHelper> handle(helper);
    // With 3 s, banners at 0 s and 2 s both go at 3 s, the second after 1 s.
    Vellum::Delayable::StartWithDelay(
        GetGameObject(), timeToDisplay,
        [handle] {
            if (AnimsHelper* h = handle.GetLive()) h->Hide();
        },
        "achievement banner");
}

}  // namespace hexfall
