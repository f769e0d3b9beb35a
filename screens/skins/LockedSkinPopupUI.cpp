/*
 * Drives a popup about one achievement at a time. Display stores the achievement, follows its
 * progress and completion, shows the card and fills it with the reward's name, picture, text and
 * progress. Hide ends both subscriptions but keeps the achievement pointer, so Displayed, not
 * Shown, tells whether the popup is open. A play click hands the achievement a callback that
 * closes the popup and the skins menu and calls HomePlay.
 */
#include "screens/skins/LockedSkinPopupUI.h"

#include <algorithm>
#include <cmath>

#include "achievements/Achievement.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/GameManager.h"
#include "screens/AnimsHelper.h"
#include "screens/MenuButton.h"
#include "screens/UIManager.h"
#include "screens/skins/RewardUI.h"
#include "screens/skins/SkinsPanelUI.h"
#include "services/ads/AdsManager.h"

namespace hexfall {

void LockedSkinPopupUI::DeclareDependencies(Vellum::IOC::SlotList<LockedSkinPopupUI>& slots) {
    slots.Property(&LockedSkinPopupUI::SetUIManager);
    slots.Property(&LockedSkinPopupUI::SetGameManager);
    slots.Property(&LockedSkinPopupUI::SetAdsManager);
    slots.Property(&LockedSkinPopupUI::SetSkinsUI);
}

void LockedSkinPopupUI::Awake() {
    animsHelper = GetGameObject().GetComponent<AnimsHelper>();
    // Kept before Display can replace the picture: achievements without a playSprite of their own
    // go back to this one.
    if (playButtonImage) initialSprite = playButtonImage->Sprite();
}

void LockedSkinPopupUI::Start() {
    if (playButton && playButton->Button())
        playClicked = playButton->Button()->OnClick.Subscribe([this] { PlayClicked(); });
    // Display may already have run when Start does; the popup is hidden only if no achievement was
    // given yet.
    if (!achievement && animsHelper) animsHelper->Hide();
}

bool LockedSkinPopupUI::Displayed() const {
    return animsHelper && animsHelper->Displayed();
}

void LockedSkinPopupUI::Display(Achievement* a) {
    // The previous achievement is dropped first, so its events can't write into a popup that now
    // shows another. A null argument stops after this and leaves the card's visibility as it was.
    progressed.Unsubscribe();
    achieved.Unsubscribe();
    achievement = a;
    if (!a) return;
    progressed = a->OnProgressed.Subscribe([this](Achievement* p) { AchievementOnProgressed(p); });
    achieved = a->OnAchieved.Subscribe([this](Achievement*) { Hide(); });
    if (animsHelper) animsHelper->Show();
    RewardUI* reward = skinsUI ? skinsUI->RewardGraphic(*a) : nullptr;
    if (!reward) return;
    if (title) title->SetText(reward->SkinName());
    if (desc) desc->SetText(a->description);
    // Runs after the description is set, because it measures the new text.
    LayOut();
    if (image) skinsUI->AttachGraphicTo(*a, *image, true);
    if (playButtonImage)
        playButtonImage->SetSprite(a->playSprite.Empty() ? initialSprite : a->playSprite);
    if (playButton) {
        // The answer may come after the popup has gone.
        engine::Handle<MenuButton> button(playButton);
        a->SetPlayButtonActive([button](bool active) {
            if (MenuButton* b = button.GetLive()) b->SetButtonActive(active);
        });
    }
    AchievementOnProgressed(a);
}

void LockedSkinPopupUI::LayOut() {
    if (!desc) return;
    engine::ui::RectTransform* rect = desc->GetRectTransform();
    if (!rect) return;
    // Taken on the first call only. Later calls start again from this size, so a long text doesn't
    // leave the next, shorter one small.
    if (descFontSize <= 0.0f) descFontSize = desc->FontSize();
    desc->SetFontSize(descFontSize);
    // Shrinks by 2 per step and stops at 80 %: a built size of 33 goes 31, 29, 27, then 26.4,
    // where the max cuts the last step short. Text still too tall at that size keeps its full
    // height.
    while (desc->PreferredHeight() > descMaxHeight && desc->FontSize() > descFontSize * 0.8f)
        desc->SetFontSize(std::max(descFontSize * 0.8f, desc->FontSize() - 2.0f));
    // An empty text still gets 1.2 times the type size. With a height of 100 and the default
    // fields, the description sits at -627 - 50 = -677 and the group at -627 - 100 - 24 - 50 =
    // -801.
    const float height = std::max(desc->PreferredHeight(), desc->FontSize() * 1.2f);
    rect->SetSizeDelta({rect->SizeDelta().x, height});
    rect->SetAnchoredPosition({rect->AnchoredPosition().x, descTop - height * 0.5f});
    if (!progressGroup) return;
    if (auto* group = progressGroup->GetGameObject().GetComponent<engine::ui::RectTransform>())
        group->SetAnchoredPosition(
            {group->AnchoredPosition().x, descTop - height - descGap - progressHeight * 0.5f});
}

void LockedSkinPopupUI::AchievementOnProgressed(Achievement* a) {
    if (!a) return;
    if (progressFill) {
        progressFill->SetFillAmount(a->ProgressFill());
    }
    if (progressText) progressText->SetText(ProgressText(*a));
}

void LockedSkinPopupUI::PlayClicked() {
    if (!achievement || !Displayed()) return;
    // An inactive button (no video to offer now) does nothing.
    if (playButton && !playButton->ButtonActive()) return;
    // The steps below wait until the achievement calls back; a click by itself closes nothing.
    achievement->PlayAchievement([this] {
        Hide();
        if (!uiManager) return;
        uiManager->HideSkinsMenu();
        uiManager->HomePlay();
    });
}

void LockedSkinPopupUI::Hide() {
    if (animsHelper) animsHelper->Hide();
    progressed.Unsubscribe();
    achieved.Unsubscribe();
}

}  // namespace hexfall
