#pragma once
// The achievement registry: loads every achievement asset at start-up, registers each, links it
// to the skins panel item of its reward, and queues the achieved ones for the home screen's
// announcement. Its first-frame step runs after every default-order component's, so the skins
// panel has loaded its items when the links are made.

#include <deque>
#include <memory>
#include <vector>

#include "achievements/Achievement.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/PictureGenerator.h"
#include "framework/ioc/Dependency.h"

namespace engine {
class Assets;
}

namespace hexfall {

class RewardUI;
class SkinsPanelUI;

class AchievementManager : public engine::Component {
    VELLUM_DEPENDENCIES(AchievementManager, engine::Component)
public:
    /// Asset folder of the achievements.
    static constexpr const char* ACHIEVEMENTS_FOLDER = "Achievements";

    /// Where the assets are read from; without it only `achievements` given by the scene count.
    engine::Assets* assets = nullptr;
    /// Every achievement, in load order (the scene may put some here before start-up).
    std::vector<std::unique_ptr<Achievement>> achievements;

    engine::Event<Achievement*> OnAchieved;
    engine::Event<RewardUI*> OnEquiped;

    SkinsPanelUI* SkinsUI() const { return skinsUI; }
    void SetSkinsUI(SkinsPanelUI* value) { skinsUI = value; }

    bool HasPendingAchievments() const { return !pendingAchievements.empty(); }
    /// Removes and returns the oldest pending achievement; null when there is none.
    Achievement* NextPendingAchievement();
    /// A panel item was equipped.
    void Equip(RewardUI* rewardId) { OnEquiped.Raise(rewardId); }
    /// Achieves every achievement, in load order.
    void DebugUnlockAll();
    /// The first achievement with that id, or null.
    Achievement* Find(int id) const;

    int ExecutionOrder() const override { return 1; }
    void Start() override;

private:
    void LoadAssets();
    void AchievementOnAchieved(Achievement* a);

    SkinsPanelUI* skinsUI = nullptr;
    std::deque<Achievement*> pendingAchievements;
    std::vector<engine::ScopedSubscription> subscriptions;
    engine::PictureGenerator icons;
};

}  // namespace hexfall
