#pragma once

#include <string>

#include "achievements/Achievement.h"
#include "engine/core/Event.h"
#include "services/ads/AdsManager.h"

namespace hexfall {

/// Counts the rewarded videos watched for it (its own reward id, the asset's name), each kept in
/// the profile under its own key, so two of them on one placement never share a count.
class WatchIVAchievement : public Achievement {
    VELLUM_DEPENDENCIES(WatchIVAchievement, Achievement)
public:
    /// The placement it plays.
    hexfall::AdsManager::LocationList ivLocation =
        hexfall::AdsManager::LocationList::unlock_theme_iv;

    hexfall::AdsManager* AdsManager() const { return adsManager; }
    void SetAdsManager(hexfall::AdsManager* v) { adsManager = v; }

    /// "<placement>_<asset name>": the key of its counter in the profile.
    std::string FullIVLocation() const;
    int CurrentScore() const override;
    void Register() override;
    void UnRegister() override { subscription.Unsubscribe(); }
    /// Inactive until the ads manager reports a connection for its placement.
    void SetPlayButtonActive(const std::function<void(bool)>& setActive) override;
    /// Plays a video of its placement with its own reward id.
    void PlayAchievement(const std::function<void()>& playAGame) override;
    void AdsManagerOnAdsRewardReceived(hexfall::AdsManager::LocationList location,
                                       const std::string& ivID);

private:
    hexfall::AdsManager* adsManager = nullptr;
    engine::ScopedSubscription subscription;
};

}  // namespace hexfall
