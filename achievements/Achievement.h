#pragma once
// An achievement: a data asset with a target for one counter of the game and a reward (one theme
// or one ball skin, named by its id). Each kind watches one event of the game; achieving records
// the id in the profile, reports to game services and analytics, and raises OnAchieved, on which
// the skins panel unlocks the reward's item and the popups announce it. Achievements know the
// reward only by its id: equipping it is announced (OnEquipReward) for the skins panel to do. An
// achievement fires once: the profile keeps its id across runs, so an achieved one registers as
// achieved and never fires again.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/render/Picture.h"
#include "framework/ioc/Dependency.h"

namespace hexfall {

class GameManager;
class Profile;
class SocialManager;

/// Root of the data assets that take injection.
class DataAsset {
public:
    virtual ~DataAsset() = default;
};

class Achievement : public DataAsset {
    VELLUM_DEPENDENCIES(Achievement, DataAsset)
public:
    enum class REWARD_TYPE : std::int32_t { BALL = 0, THEME = 1 };
    using AchievementDelegate = engine::Event<Achievement*>;
    /// A reward named by its kind and its skin id.
    using RewardDelegate = engine::Event<REWARD_TYPE, std::int32_t>;

    Achievement() = default;
    Achievement(const Achievement&) = delete;
    Achievement& operator=(const Achievement&) = delete;
    ~Achievement() override;

    // --- Asset data.
    /// The asset's name (its file name without extension): the reward id of its videos.
    std::string name;
    std::string description;
    /// Id of the rewarded theme or ball; -1: no reward.
    std::int32_t unlockId = -1;
    REWARD_TYPE rewardType = REWARD_TYPE::BALL;
    std::int32_t targetScore = 0;
    /// Picture for the locked-skin popup's play button; empty keeps the popup's own.
    engine::Picture playSprite;
    /// Name in the social manager's table; empty: not reported.
    std::string socialRewardId;
    /// Announced at once during play; each kind sets it when it registers.
    bool instantDisplay = true;
    std::int32_t id = -1;

    AchievementDelegate OnAchieved;
    AchievementDelegate OnProgressed;
    /// Equip() asks for the reward (rewardType, unlockId) to be equipped.
    RewardDelegate OnEquipReward;

    // --- Injected.
    hexfall::GameManager* GameManager() const { return gameManager; }
    void SetGameManager(hexfall::GameManager* v) { gameManager = v; }
    hexfall::Profile* Profile() const { return profile; }
    void SetProfile(hexfall::Profile* v) { profile = v; }
    hexfall::SocialManager* SocialManager() const { return socialManager; }
    void SetSocialManager(hexfall::SocialManager* v) { socialManager = v; }

    /// The counter shown as progress.
    virtual int CurrentScore() const = 0;
    /// Takes its services and its achieved flag from the profile; each kind then subscribes to
    /// the event it watches.
    virtual void Register();
    /// Drops the subscription Register made.
    virtual void UnRegister() {}
    /// Whether the locked-skin popup's play button may be used now: here, at once and always.
    /// `setActive` may also be called later (after an answer from outside the game).
    virtual void SetPlayButtonActive(const std::function<void(bool)>& setActive);
    /// What the locked-skin popup's play button does; here, play a game: `playAGame`, which
    /// the popup gives (it closes the skins and starts a game from home).
    virtual void PlayAchievement(const std::function<void()>& playAGame);

    bool InstantDisplay() const { return instantDisplay; }
    bool Achieved() const { return achieved; }
    /// CurrentScore / targetScore, not clamped.
    float ProgressCoef() const;
    /// What a locked reward shows of the way there: "3 / 10" by default.
    virtual std::string ProgressLabel() const;
    /// The same for a skin's small card: ProgressLabel() unless that runs long.
    virtual std::string ShortProgressLabel() const { return ProgressLabel(); }
    /// The share of a progress bar to fill, 0..1 (0 for a value that is not finite).
    virtual float ProgressFill() const;
    /// Asks for the reward to be equipped (OnEquipReward); nothing without a reward.
    void Equip();
    void DebugAchieve() { Achieve(); }

protected:
    void UpdateProgress();
    void Achieve();

    hexfall::GameManager* gameManager = nullptr;
    hexfall::Profile* profile = nullptr;
    hexfall::SocialManager* socialManager = nullptr;
    bool achieved = false;
};

}  // namespace hexfall
