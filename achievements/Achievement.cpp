/*
 * Carries the lifecycle the achievement kinds share. Register fills in the services and the stored
 * flag; a kind's event handler then calls UpdateProgress and, once its condition holds, Achieve.
 * The services are plain pointers checked before use, so a missing profile or social manager only
 * skips its own step.
 */
#include "achievements/Achievement.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <fmt/format.h>

#include "engine/log/Log.h"
#include "framework/ioc/ComponentExtensions.h"
#include "gameplay/GameManager.h"
#include "gameplay/Profile.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/social/SocialManager.h"

namespace hexfall {

void Achievement::DeclareDependencies(Vellum::IOC::SlotList<Achievement>& slots) {
    slots.Property(&Achievement::SetGameManager);
    slots.Property(&Achievement::SetProfile);
    slots.Property(&Achievement::SetSocialManager);
}

Achievement::~Achievement() = default;

void Achievement::Register() {
    // Injection comes first because the flag is read from the profile it sets; without a profile
    // the achievement starts as not achieved.
    Vellum::IOC::DataAssetExtensions::InjectToAsset(this);
    achieved = profile && profile->Data().HasAchievementId(id);
}

void Achievement::SetPlayButtonActive(const std::function<void(bool)>& setActive) {
    setActive(true);
}

void Achievement::PlayAchievement(const std::function<void()>& playAGame) {
    playAGame();
}

float Achievement::ProgressCoef() const {
    return static_cast<float>(CurrentScore()) / static_cast<float>(targetScore);
}

std::string Achievement::ProgressLabel() const {
    return fmt::format("{0} / {1}", CurrentScore(), targetScore);
}

float Achievement::ProgressFill() const {
    const float coef = ProgressCoef();
    // The division is in floats, so a target of 0 gives infinity or NaN, both shown as an empty
    // bar; 12 of 10 is clamped to 1.
    return std::isfinite(coef) ? std::clamp(coef, 0.0f, 1.0f) : 0.0f;
}

void Achievement::UpdateProgress() {
    OnProgressed.Raise(this);
}

void Achievement::Achieve() {
    if (achieved) return;
    // Listeners still read Achieved() as false here.
    OnAchieved.Raise(this);
    // Read after the id is added, so that analytics gets a count that includes this achievement;
    // it stays 0 without a profile.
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
    if (unlockId == -1) return;
    OnEquipReward.Raise(rewardType, unlockId);
}

}  // namespace hexfall
