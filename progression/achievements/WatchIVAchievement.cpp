/*
 * Counts watched rewarded ads towards an achievement. A reward event whose id equals this
 * achievement's name raises a counter in the profile, and the achievement is reached once that
 * counter is at least the target score. The counter's key joins ad location and name, so one name
 * at two locations counts separately.
 */
#include "progression/achievements/WatchIVAchievement.h"

#include "framework/ioc/ComponentExtensions.h"
#include "gameplay/GameManager.h"
#include "gameplay/Profile.h"
#include "screens/MenuButton.h"
#include "skins/LockedSkinPopupUI.h"

namespace hexfall {

void WatchIVAchievement::DeclareDependencies(Vellum::IOC::SlotList<WatchIVAchievement>& slots) {
    slots.Property(&WatchIVAchievement::SetAdsManager);
}

std::string WatchIVAchievement::FullIVLocation() const {
    return AdsManager::LocationText(ivLocation) + "_" + name;
}

int WatchIVAchievement::CurrentScore() const {
    if (!profile) return 0;
    const auto& watched = profile->Data().watchedIvs;
    const auto it = watched.find(FullIVLocation());
    // Looks up with find, so asking for the score never adds an entry to the profile.
    return it == watched.end() ? 0 : it->second;
}

void WatchIVAchievement::Register() {
    Achievement::Register();
    Vellum::IOC::DataAssetExtensions::InjectToAsset(this);
    instantDisplay = false;
    hexfall::AdsManager* ads = gameManager ? gameManager->AdsManager() : nullptr;
    if (ads)
        subscription = ads->OnAdsRewardReceived.Subscribe(
            [this](AdsManager::LocationList location, const std::string& ivID) {
                AdsManagerOnAdsRewardReceived(location, ivID);
            });
}

void WatchIVAchievement::SetPlayButtonActive(MenuButton& playButton) {
    playButton.SetButtonActive(false);
    if (!adsManager) return;
    // The answer may come after the button is gone, so the callback holds a handle and checks it
    // is live.
    engine::Handle<MenuButton> button(&playButton);
    adsManager->CheckInternetConnection(ivLocation, [button](bool hasConnection) {
        if (MenuButton* b = button.GetLive(); b && hasConnection) b->SetButtonActive(true);
    });
}

void WatchIVAchievement::PlayAchievement(LockedSkinPopupUI& popup) {
    (void)popup;
    if (adsManager) adsManager->ShowIV(ivLocation, name);
}

void WatchIVAchievement::AdsManagerOnAdsRewardReceived(AdsManager::LocationList location,
                                                       const std::string& ivID) {
    (void)location;
    // The subscription delivers rewards for other ids too; those must not count here.
    if (ivID != name) return;
    if (profile) {
        // Indexing creates the entry on the first watch.
        ProfileData::CountOne(profile->Data().watchedIvs[FullIVLocation()]);
        profile->Save();
    }
    UpdateProgress();
    if (CurrentScore() >= targetScore) Achieve();
}

}  // namespace hexfall
