#pragma once
// The achievement registry: loads every achievement asset at start-up, registers each, and
// queues the achieved ones for the home screen's announcement. It knows the rewards by id only:
// the skins panel links its items to the registered achievements, and tells the registry when one
// of its skins is equipped (OnEquiped), for whoever shows the count of new skins.

#include <deque>
#include <memory>
#include <vector>

#include "achievements/Achievement.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/PictureGenerator.h"

namespace engine {
class Assets;
}

namespace hexfall {

class AchievementManager : public engine::Component {
public:
    /// Asset folder of the achievements.
    static constexpr const char* ACHIEVEMENTS_FOLDER = "Achievements";

    /// Where the assets are read from; without it only `achievements` given by the scene count.
    engine::Assets* assets = nullptr;
    /// Every achievement, in load order (the scene may put some here before start-up).
    std::vector<std::unique_ptr<Achievement>> achievements;

    engine::Event<Achievement*> OnAchieved;
    /// A skin was equipped: its kind and its id.
    Achievement::RewardDelegate OnEquiped;

    bool HasPendingAchievments() const { return !pendingAchievements.empty(); }
    /// Removes and returns the oldest pending achievement; null when there is none.
    Achievement* NextPendingAchievement();
    /// A skin was equipped (called by the skins panel's items).
    void Equip(Achievement::REWARD_TYPE type, int rewardId) { OnEquiped.Raise(type, rewardId); }
    /// Achieves every achievement, in load order.
    void DebugUnlockAll();
    /// The first achievement with that id, or null.
    Achievement* Find(int id) const;

    /// After every default-order component's first-frame step: the achievements subscribe to the
    /// session's events after the session's own listeners.
    int ExecutionOrder() const override { return 1; }
    void Start() override;

private:
    void LoadAssets();
    void AchievementOnAchieved(Achievement* a);

    std::deque<Achievement*> pendingAchievements;
    std::vector<engine::ScopedSubscription> subscriptions;
    engine::PictureGenerator icons;
};

}  // namespace hexfall
