/*
 * Counts rewarded videos in the profile and achieves once the count reaches the target. The play
 * button shows a video with the asset's name as its reward id; the reward event brings an id back,
 * and the handler counts only its own. The subscription goes through the game manager's ads
 * manager, while the button uses the injected one.
 */
#include "achievements/WatchIVAchievement.h"

#include "framework/ioc/ComponentExtensions.h"
#include "gameplay/GameManager.h"
#include "gameplay/Profile.h"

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
    // A key not stored yet counts as 0, and find adds no entry.
    const auto it = watched.find(FullIVLocation());
    return it == watched.end() ? 0 : it->second;
}

void WatchIVAchievement::Register() {
    Achievement::Register();
    // Injects again with this as a WatchIVAchievement, the type whose dependency list names the
    // ads manager.
    Vellum::IOC::DataAssetExtensions::InjectToAsset(this);
    instantDisplay = false;
    hexfall::AdsManager* ads = gameManager ? gameManager->AdsManager() : nullptr;
    if (ads)
        subscription = ads->OnAdsRewardReceived.Subscribe(
            [this](AdsManager::LocationList location, const std::string& ivID) {
                AdsManagerOnAdsRewardReceived(location, ivID);
            });
}

void WatchIVAchievement::SetPlayButtonActive(const std::function<void(bool)>& setActive) {
    setActive(false);
    if (!adsManager) return;
    // The callback holds its own copy of setActive, since the answer may come after this call has
    // returned.
    adsManager->CheckInternetConnection(ivLocation, [setActive](bool hasConnection) {
        if (hasConnection) setActive(true);
    });
}

void WatchIVAchievement::PlayAchievement(const std::function<void()>& playAGame) {
    (void)playAGame;
    if (adsManager) adsManager->ShowIV(ivLocation, name);
}

void WatchIVAchievement::AdsManagerOnAdsRewardReceived(AdsManager::LocationList location,
                                                       const std::string& ivID) {
    (void)location;
    if (ivID != name) return;
    if (profile) {
        // operator[] creates the entry at the first video. The counter is updated before progress
        // is announced, so that listeners read the new value.
        ProfileData::CountOne(profile->Data().watchedIvs[FullIVLocation()]);
        profile->Save();
    }
    UpdateProgress();
    if (CurrentScore() >= targetScore) Achieve();
}

}  // namespace hexfall
