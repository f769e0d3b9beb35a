#pragma once
// The registry of every theme and ball skin, and the skins panel that shows them. At start-up it
// loads the skins and builds one panel item per skin; at the end of that first frame, once every
// listener has subscribed and the achievement registry has linked its achievements (which locks
// the items still to be earned), it equips the saved theme and ball, which writes the first skins
// into the skin selection (the game reads them there). The equipped ids live in the profile.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "achievements/Achievement.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "framework/ioc/Dependency.h"
#include "skins/Ball.h"
#include "skins/Theme.h"

namespace engine {
class Animator;
class Assets;
class Transform;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace hexfall {

class AchievementManager;
class AdsManager;
class AnimsHelper;
class BallUI;
class GameManager;
class LockedSkinPopupUI;
class Profile;
class RewardUI;
class SkinSelection;
class ThemeUI;
class UIManager;

class SkinsPanelUI : public engine::Component {
    VELLUM_DEPENDENCIES(SkinsPanelUI, engine::Component)
public:
    static constexpr const char* THEMES_FOLDER = "Themes";
    static constexpr const char* BALLS_FOLDER = "Balls";
    /// Alpha of the theme items at start-up.
    static constexpr float UNLOCKED_ALPHA = 1.0f;
    static constexpr float LOCKED_ALPHA = 0.2f;

    enum class BUTTON_CATEGORY { THEME = 0, BALL = 1 };
    /// Bool of the panel's, the lists' and the close button's animators.
    static constexpr const char* b_SHOWN = "isShown";
    /// Seconds between the panel's activation and its show animation.
    static constexpr float SHOW_WAIT = 0.4f;

    // --- Scene data.
    /// Templates cloned for each item, and the containers that receive them.
    std::string themeItemTemplate;
    std::string ballItemTemplate;
    engine::Transform* themesParent = nullptr;
    engine::Transform* ballsParent = nullptr;
    /// Where the skins are read from; without it only the skins given below count.
    engine::Assets* assets = nullptr;
    /// Loaded skins, in load order (the scene may put some here before start-up). Never changed
    /// once the panel has started.
    std::vector<std::unique_ptr<Theme>> themes;
    std::vector<std::unique_ptr<Ball>> balls;
    /// Counter of unlocked skins over all skins ("3/20") and its fill bar.
    engine::ui::Text* totalSkinText = nullptr;
    engine::ui::Image* totalSkinFill = nullptr;
    // --- Screen parts (scene data).
    engine::ui::Button* closeButton = nullptr;
    engine::Animator* closeButtonAnimator = nullptr;
    engine::Animator* themePanelAnimator = nullptr;
    engine::Animator* ballsPanelAnimator = nullptr;
    /// The two tab buttons.
    engine::ui::Image* themeButtonImage = nullptr;
    engine::ui::Image* ballsButtonImage = nullptr;
    LockedSkinPopupUI* lockedSkinPopup = nullptr;
    /// Badges of the two tabs, shown while new skins of that kind exist.
    engine::ui::Image* themeNotification = nullptr;
    engine::ui::Image* ballNotification = nullptr;
    BUTTON_CATEGORY selectedCategory = BUTTON_CATEGORY::THEME;

    // --- Injected.
    hexfall::GameManager* GameManager() const { return gameManager; }
    void SetGameManager(hexfall::GameManager* v) { gameManager = v; }
    hexfall::UIManager* UIManager() const { return uiManager; }
    void SetUIManager(hexfall::UIManager* v) { uiManager = v; }
    hexfall::Profile* Profile() const { return profile; }
    void SetProfile(hexfall::Profile* v) { profile = v; }
    AchievementManager* AchievementsManager() const { return achievementsManager; }
    void SetAchievementsManager(AchievementManager* v) { achievementsManager = v; }
    hexfall::AdsManager* AdsManager() const { return adsManager; }
    void SetAdsManager(hexfall::AdsManager* v) { adsManager = v; }
    /// Where the equipped skins are written, and their changes raised.
    hexfall::SkinSelection* SkinSelection() const { return skinSelection; }
    void SetSkinSelection(hexfall::SkinSelection* v) { skinSelection = v; }

    ThemeUI* EquipedTheme() const { return equipedTheme; }
    BallUI* EquipedBall() const { return equipedBall; }
    const std::vector<ThemeUI*>& ThemeList() const { return themeList; }
    const std::vector<BallUI*>& BallList() const { return ballList; }
    /// The equipped theme's data, or null before the first equip.
    const Theme* CurrentTheme() const;
    const Ball* CurrentBall() const;
    /// Whether the first theme and ball have been equipped.
    bool Started() const { return started; }

    /// Loads the skin files and builds one item per skin.
    void LoadSkins();
    /// The first item with that id, else the first item (null when there is none).
    ThemeUI* FindTheme(int i) const;
    BallUI* FindBall(int i) const;
    /// Equips `s` and stores its id, unless it is locked; a locked item opens its popup.
    void SelectTheme(ThemeUI* s);
    void SelectBall(BallUI* s);
    /// Writes the skin into the selection, which raises the change; called by the items at the
    /// end of their own Equip.
    void ApplyTheme(const Theme& t);
    void ApplyBall(const Ball& b);
    /// Equips the skin with that id; nothing when none has it.
    void EquipTheme(int themeId);
    void EquipBall(int ballId);
    /// Unlocks the skin with that id and stores it as the equipped one.
    void UnlockTheme(int themeId);
    void UnlockBall(int ballId);
    /// A free-standing item of that skin (no parent, no saved state), or null.
    ThemeUI* GetThemeUIClone(int id);
    BallUI* GetBallUIClone(int id);
    /// Gives the achievement to the item of its reward, which then locks until it is achieved,
    /// and equips the reward when the achievement asks for it.
    void LinkAchievement(Achievement* achievement);
    /// The picture of the achievement's reward, made on first use and kept; null without a
    /// matching skin.
    RewardUI* RewardGraphic(const Achievement& achievement);
    /// Shows the reward picture in a popup slot, replacing the pictures of earlier popups.
    void AttachGraphicTo(const Achievement& achievement, engine::Transform& attachTo,
                         bool skinColor = true);
    /// Opens the locked-skin popup on the item's achievement.
    void ShowLockedPopup(RewardUI* rewardUI);
    void HidePopUp();
    /// Subscribers of the UI manager's skins-menu events.
    void ShowSkinsPanel();
    void HideSkinsPanel();
    /// The tab buttons: 0 themes, 1 balls.
    void SelectCategory(int category);
    void ChangePanel();
    /// Height of the closed tab's bar, as a share of the open one's.
    static constexpr float CLOSED_TAB_BAR = 0.35f;
    /// The open tab's button in COLOR_UI_BUTTONS, the other in COLOR_TEXT; the open one's bar
    /// at full height, the other's at CLOSED_TAB_BAR.
    void RecolorButtons();
    /// A skin was equipped: its tab's badge follows the profile's new skins.
    void AchievementsManagerOnEquiped(Achievement::REWARD_TYPE type, int rewardId);
    bool Shown() const { return shown; }
    /// Refreshes the "unlocked/all" counter and its bar.
    void UpdateTotalSkins();
    /// Unlocked items over all items.
    int UnlockedCount() const;
    int TotalCount() const;

    void Awake() override;
    void Start() override;

private:
    engine::Routine StartUp();
    /// Gives the achievement to the item of its reward.
    void LinkItem(Achievement* achievement);
    engine::Routine ShowRoutine();
    void SetBadge(engine::ui::Image* badge, bool shown);
    void RefreshThemeBadge();
    void RefreshBallBadge();
    void LoadFolder(const char* folder, bool themesFolder);
    ThemeUI* MakeThemeItem(const Theme& t, engine::Transform* parent, bool updateState);
    BallUI* MakeBallItem(const Ball& b, engine::Transform* parent, bool updateState);
    /// The item to equip at start-up: the saved one, or the first unlocked one when the saved
    /// one is locked.
    template <class Item>
    Item* StartItem(Item* saved, const std::vector<Item*>& list) const;

    hexfall::GameManager* gameManager = nullptr;
    hexfall::UIManager* uiManager = nullptr;
    hexfall::Profile* profile = nullptr;
    AchievementManager* achievementsManager = nullptr;
    hexfall::AdsManager* adsManager = nullptr;
    hexfall::SkinSelection* skinSelection = nullptr;

    std::vector<ThemeUI*> themeList;
    std::vector<BallUI*> ballList;
    ThemeUI* equipedTheme = nullptr;
    BallUI* equipedBall = nullptr;
    int savedTheme = 0;
    int savedBall = 0;
    bool started = false;
    bool shown = false;
    AnimsHelper* animsHelper = nullptr;
    /// Reward pictures made for the popups, by achievement.
    std::unordered_map<const Achievement*, engine::Handle<RewardUI>> rewardGraphics;
    std::vector<engine::ScopedSubscription> subscriptions;
};

}  // namespace hexfall
