/*
 * Loads the achievement assets, registers the achievements and passes on their achieving: the
 * manager's own event is raised at once, and the achievement waits in a queue until it is fetched.
 * The vector owns the achievements and the queue holds plain pointers to them, so none may be
 * removed while queued. Loading comes before registering, and a bad asset is logged and left out
 * without stopping the others.
 */
#include "achievements/AchievementManager.h"

#include "achievements/AchievementFile.h"
#include "engine/assets/Assets.h"
#include "engine/log/Log.h"
#include "services/social/SocialManager.h"

namespace hexfall {

void AchievementManager::Start() {
    LoadAssets();
    hexfall::SocialManager* social = nullptr;
    for (const std::unique_ptr<Achievement>& a : achievements) {
        // Register injects the services, so the social manager can be read from the achievement
        // only after this call.
        a->Register();
        subscriptions.emplace_back(a->OnAchieved.Subscribe(
            [this](Achievement* achieved) { AchievementOnAchieved(achieved); }));
        if (a->SocialManager()) social = a->SocialManager();
    }
    if (!social) return;
    // Achievements lost with a damaged game-services store are earned still: report them again.
    subscriptions.emplace_back(social->OnSignedIn.Subscribe([this, social] {
        if (!social->LocalProgressLost()) return;
        for (const std::unique_ptr<Achievement>& a : achievements)
            if (a->Achieved() && !a->socialRewardId.empty())
                social->UnlockAchievement(a->socialRewardId);
    }));
}

void AchievementManager::LoadAssets() {
    if (!assets) return;
    engine::Result<std::vector<engine::JsonAsset>> folder =
        assets->LoadJsonFolder(ACHIEVEMENTS_FOLDER);
    if (!folder) {
        engine::Log::Error("achievements: {0}", folder.Error());
        return;
    }
    for (const engine::JsonAsset& asset : folder.Value()) {
        if (!asset.json) continue;  // the loader already said what is wrong with it
        // Without a slash, rfind gives npos and npos + 1 wraps to 0, which keeps the whole name;
        // "Achievements/score_60" becomes "score_60".
        const std::string name = asset.name.substr(asset.name.rfind('/') + 1);
        auto loaded = LoadAchievement(asset.json.Value(), name, icons);
        if (!loaded) {
            engine::Log::Error("{0}", loaded.Error());
            continue;
        }
        // Achievements given by the scene are searched too, and the first holder keeps the id. The
        // profile stores ids only, so two achievements with one id would share their achieved
        // state.
        if (Find(loaded.Value()->id)) {
            engine::Log::Error("Achievements/{0}: id {1} is taken; the asset is left out", name,
                               loaded.Value()->id);
            continue;
        }
        achievements.push_back(std::move(loaded).Value());
    }
}

Achievement* AchievementManager::Find(int id) const {
    for (const auto& a : achievements)
        if (a->id == id) return a.get();
    return nullptr;
}

void AchievementManager::AchievementOnAchieved(Achievement* a) {
    OnAchieved.Raise(a);
    pendingAchievements.push_back(a);
}

Achievement* AchievementManager::NextPendingAchievement() {
    if (pendingAchievements.empty()) return nullptr;
    Achievement* next = pendingAchievements.front();
    pendingAchievements.pop_front();
    return next;
}

void AchievementManager::DebugUnlockAll() {
    for (const auto& a : achievements) a->DebugAchieve();
}

}  // namespace hexfall
