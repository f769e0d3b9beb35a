#include "achievements/Achievement.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/ui/Image.h"
#include "framework/ioc/ComponentExtensions.h"
#include "gameplay/GameManager.h"
#include "gameplay/Profile.h"
#include "screens/MenuButton.h"
#include "screens/UIManager.h"
#include "screens/skins/BallUI.h"
#include "screens/skins/LockedSkinPopupUI.h"
#include "screens/skins/RewardUI.h"
#include "screens/skins/SkinsPanelUI.h"
#include "screens/skins/ThemeUI.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/social/SocialManager.h"
#include "skins/ColorType.h"
#include "skins/SkinnableObject.h"

namespace hexfall {

void Achievement::DeclareDependencies(Vellum::IOC::SlotList<Achievement>& slots) {
    slots.Property(&Achievement::SetGameManager);
    slots.Property(&Achievement::SetSkinUI);
    slots.Property(&Achievement::SetProfile);
    slots.Property(&Achievement::SetUIManager);
    slots.Property(&Achievement::SetSocialManager);
}

Achievement::~Achievement() = default;

void Achievement::Register() {
    Vellum::IOC::DataAssetExtensions::InjectToAsset(this);
    achieved = profile && profile->Data().HasAchievementId(id);
}

void Achievement::SetPlayButtonActive(MenuButton& playButton) {
    playButton.SetButtonActive(true);
}

void Achievement::PlayAchievement(LockedSkinPopupUI& popup) {
    popup.Hide();
    if (!uiManager) return;
    uiManager->HideSkinsMenu();
    uiManager->HomePlay();
}

float Achievement::ProgressCoef() const {
    return static_cast<float>(CurrentScore()) / static_cast<float>(targetScore);
}

void Achievement::UpdateProgress() {
    OnProgressed.Raise(this);
}

void Achievement::Achieve() {
    if (achieved) return;
    // Listeners still read Achieved() as false here.
    OnAchieved.Raise(this);
    int count = 0;
    if (profile) {
        profile->Data().AddAchievementId(id);
        profile->Save();
        count = static_cast<int>(profile->Data().achievedIds.size());
    }
    achieved = true;
    if (!socialRewardId.empty() && socialManager) socialManager->UnlockAchievement(socialRewardId);
    try {
        AnalyticsManager::LogAchievement(description, id, count);
    } catch (const std::exception& e) {
        engine::Log::Warning("analytics: {0}", e.what());
    }
}

void Achievement::Equip() {
    if (!skinUI) return;
    if (rewardType == REWARD_TYPE::THEME)
        skinUI->EquipTheme(unlockId);
    else
        skinUI->EquipBall(unlockId);
}

RewardUI* Achievement::RewardGraphic() {
    if (RewardUI* cached = currentRewardUI.GetLive()) return cached;
    if (!skinUI) return nullptr;
    RewardUI* made = rewardType == REWARD_TYPE::THEME
                         ? static_cast<RewardUI*>(skinUI->GetThemeUIClone(unlockId))
                         : static_cast<RewardUI*>(skinUI->GetBallUIClone(unlockId));
    currentRewardUI = made;
    return made;
}

void Achievement::AttachGraphicTo(engine::Transform& attachTo, bool skinColor) {
    for (engine::Transform* child : attachTo.Children()) {
        if (child->GetGameObject().GetComponent<RewardUI>())
            child->GetGameObject().SetActive(false);
    }
    RewardUI* reward = RewardGraphic();
    if (!reward) return;
    if (skinColor) {
        if (engine::ui::Image* image = reward->SkinnableImage();
            image && !image->GetGameObject().GetComponent<SkinnableObject>()) {
            auto& skinnable = image->GetGameObject().AddComponent<SkinnableObject>();
            skinnable.image = image;
            skinnable.colorType = ColorType::COLOR_TEXT;
            skinnable.EquipTheme();
        }
    }
    reward->ClearNotification();
    engine::GameObject& object = reward->GetGameObject();
    object.SetActive(true);
    reward->SetAsThumbnail();
    engine::Transform& t = object.GetTransform();
    t.SetParent(&attachTo, false);
    t.SetLocalScale(engine::Vec3::One());
    t.SetLocalPosition({});
}

}  // namespace hexfall
