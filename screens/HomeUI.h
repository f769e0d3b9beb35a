#pragma once
// The screen the game opens on and returns to after each run: the best score, play, the skins
// panel with its new-skins badge, the leaderboard (its look follows the sign-in) and the sound
// switch, whose stored choice is applied before the screen first shows.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/render/Picture.h"
#include "framework/ioc/Dependency.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace hexfall {

class SettingsUI;

class AchievementManager;
class AdsManager;
class AnimsHelper;
class DailyChallenge;
class GameManager;
class MenuButton;
class Profile;
class RunKeeper;
class SocialManager;
class SoundManager;
class TapLock;
class UIManager;

class HomeUI : public engine::Component {
    VELLUM_DEPENDENCIES(HomeUI, engine::Component)

public:
    static constexpr float PLAY_DELAY = 0.5f;
    /// Continue goes on with a run already played: it waits only for the screen's hide.
    static constexpr float CONTINUE_DELAY = 0.25f;
    static constexpr float START_WAIT = 1.0f;

    engine::ui::Button* playButton = nullptr;
    /// Shown beside play, which makes room for it, while a kept run can be resumed.
    engine::ui::Button* continueButton = nullptr;
    /// The kept run; the scene sets it.
    RunKeeper* runKeeper = nullptr;
    /// The daily challenge; the scene sets it. With its playIsDaily, play starts the daily too.
    DailyChallenge* daily = nullptr;
    engine::ui::Button* skinsButton = nullptr;
    /// Opens `settings` (both optional: a scene without settings has no button).
    engine::ui::Button* settingsButton = nullptr;
    SettingsUI* settings = nullptr;
    engine::ui::Button* soundButton = nullptr;
    MenuButton* leaderboardButton = nullptr;
    engine::ui::Text* bestText = nullptr;
    engine::GameObject* bestContainer = nullptr;
    engine::ui::Image* themeNotification = nullptr;
    engine::ui::Image* soundImage = nullptr;
    engine::Picture soundOnSprite;
    engine::Picture soundOffSprite;
    /// A short notice from the last load of the profile (a damaged save, say), on its
    /// `noticeContainer`; shown at start-up until the first game.
    engine::ui::Text* noticeText = nullptr;
    engine::GameObject* noticeContainer = nullptr;

    hexfall::GameManager* GameManager() const { return gameManager; }
    void SetGameManager(hexfall::GameManager* v) { gameManager = v; }
    hexfall::UIManager* UIManager() const { return uiManager; }
    void SetUIManager(hexfall::UIManager* v) { uiManager = v; }
    hexfall::Profile* Profile() const { return profile; }
    void SetProfile(hexfall::Profile* v) { profile = v; }
    hexfall::AchievementManager* AchievementsManager() const { return achievementsManager; }
    void SetAchievementsManager(hexfall::AchievementManager* v) { achievementsManager = v; }
    hexfall::SocialManager* SocialManager() const { return socialManager; }
    void SetSocialManager(hexfall::SocialManager* v) { socialManager = v; }
    hexfall::SoundManager* SoundManager() const { return soundManager; }
    void SetSoundManager(hexfall::SoundManager* v) { soundManager = v; }
    hexfall::AdsManager* AdsManager() const { return adsManager; }
    void SetAdsManager(hexfall::AdsManager* v) { adsManager = v; }

    void ShowHome();
    void HideHome();
    void OnHomePlay();
    /// Starts the day's challenge after the same pause as play.
    void OnHomeDaily();
    /// The daily button's tap: ignored like any tap while the screen is leaving.
    void TapDaily();
    /// Starts the kept run after the same pause as play.
    void OnHomeContinue();
    /// Shows the continue button when a kept run can be resumed.
    void RefreshContinue();
    void UpdateBest();
    void SetSound(bool active);
    /// Shows the new-skins badge while the profile counts new skins.
    void RefreshBadge();

    bool Displayed() const;
    /// Shows `notice` in the notice area (empty hides it), e.g. a score the server refused.
    void ShowNotice(const std::string& notice);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine StartUp();
    void Subscribe();
    void ShowLoadNotice();
    void WireButtons();
    void LeaveHome();

    hexfall::GameManager* gameManager = nullptr;
    hexfall::UIManager* uiManager = nullptr;
    hexfall::Profile* profile = nullptr;
    hexfall::AchievementManager* achievementsManager = nullptr;
    hexfall::SocialManager* socialManager = nullptr;
    hexfall::SoundManager* soundManager = nullptr;
    hexfall::AdsManager* adsManager = nullptr;
    /// Where play sits alone; beside continue it takes the mirror of continue's place.
    engine::Vec2 playAlonePosition;
    engine::Vec2 playAloneSize;
    bool playLayoutKnown = false;
    /// Canvas units between continue and play when both show (the style's gap).
    static constexpr float STACK_GAP = 24.0f;

    AnimsHelper* animsHelper = nullptr;
    TapLock* tapLock = nullptr;
    bool shown = false;
    std::vector<engine::ScopedSubscription> subscriptions;
};

}  // namespace hexfall
