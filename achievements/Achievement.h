#pragma once
// An achievement: a data asset with a target for one counter of the game and a reward (one theme
// or one ball skin, named by its id). Each kind watches one event of the game; achieving records
// the id in the profile, unlocks the linked skin item, reports to game services and analytics,
// and is announced by the popups. An achievement fires once: the profile keeps its id across
// runs, so an achieved one registers as achieved and never fires again.

#include <cstdint>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/render/Picture.h"
#include "framework/ioc/Dependency.h"

namespace engine {
class Transform;
}

namespace hexfall {

class GameManager;
class LockedSkinPopupUI;
class MenuButton;
class Profile;
class RewardUI;
class SkinsPanelUI;
class SocialManager;
class UIManager;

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

    // --- Injected.
    hexfall::GameManager* GameManager() const { return gameManager; }
    void SetGameManager(hexfall::GameManager* v) { gameManager = v; }
    SkinsPanelUI* SkinUI() const { return skinUI; }
    void SetSkinUI(SkinsPanelUI* v) { skinUI = v; }
    hexfall::Profile* Profile() const { return profile; }
    void SetProfile(hexfall::Profile* v) { profile = v; }
    hexfall::UIManager* UIManager() const { return uiManager; }
    void SetUIManager(hexfall::UIManager* v) { uiManager = v; }
    hexfall::SocialManager* SocialManager() const { return socialManager; }
    void SetSocialManager(hexfall::SocialManager* v) { socialManager = v; }

    /// The counter shown as progress.
    virtual int CurrentScore() const = 0;
    /// Takes its services and its achieved flag from the profile; each kind then subscribes to
    /// the event it watches.
    virtual void Register();
    /// Drops the subscription Register made.
    virtual void UnRegister() {}
    /// Whether the locked-skin popup's play button may be used now: always, here.
    virtual void SetPlayButtonActive(MenuButton& playButton);
    /// What the locked-skin popup's play button does: here, close the skins and play a game.
    virtual void PlayAchievement(LockedSkinPopupUI& popup);

    bool InstantDisplay() const { return instantDisplay; }
    bool Achieved() const { return achieved; }
    /// CurrentScore / targetScore, not clamped.
    float ProgressCoef() const;
    /// Equips the reward through the skins registry.
    void Equip();
    /// The reward's picture, made on first use; null without a matching skin.
    RewardUI* RewardGraphic();
    /// Shows the reward picture in a popup slot, replacing the pictures of earlier popups.
    void AttachGraphicTo(engine::Transform& attachTo, bool skinColor = true);
    void DebugAchieve() { Achieve(); }

protected:
    void UpdateProgress();
    void Achieve();

    hexfall::GameManager* gameManager = nullptr;
    SkinsPanelUI* skinUI = nullptr;
    hexfall::Profile* profile = nullptr;
    hexfall::UIManager* uiManager = nullptr;
    hexfall::SocialManager* socialManager = nullptr;
    bool achieved = false;
    engine::Handle<RewardUI> currentRewardUI;
};

}  // namespace hexfall
