#pragma once
// Registers the game's developer commands with the console and maps a few keys to them while the
// console is closed. Hides the console's object when the build is not a debug one.

#include <string>

#include "engine/core/Component.h"
#include "framework/ioc/Dependency.h"

namespace hexfall {

class AdsManager;
class BubbleGrid;
class DebugConsoleView;
class GameManager;
class Launcher;
class MultiplierBooster;
class Profile;
class SocialManager;
class AchievementManager;

class DebugManager : public engine::Component {
    VELLUM_DEPENDENCIES(DebugManager, engine::Component)

public:
    static constexpr const char* END_TURN_COMMAND = "end_turn";
    static constexpr const char* DESTROY_LINES_COMMAND = "destroy_lines";
    static constexpr const char* CLEAR_PROFILE = "clear_profile";
    static constexpr const char* ADD_BALL_COMMAND = "add_10_balls";
    static constexpr const char* BOOSTER_FILL_COMMAND = "booster_fill";
    static constexpr const char* UNLOCK_ALL = "unlock_all";
    static constexpr const char* REMOVE_ADS = "remove_ads";
    static constexpr const char* SHOW_ACHIEVEMENTS = "show_achievements";
    /// Opens the leaderboard on a tab: device (the default), today, all_time or around_me.
    static constexpr const char* SHOW_LEADERBOARD = "show_leaderboard";
    static constexpr const char* SOCIAL_SIGN_IN = "social_sign_in";
    static constexpr const char* SOCIAL_SIGN_OUT = "social_sign_out";
    static constexpr const char* DEACTIVATE_INTERNET_CONNECTION = "deactivate_internet_connection";
    static constexpr const char* ACTIVATE_INTERNET_CONNECTION = "force_internet_connection";
    static constexpr const char* ACTIVATE_MORE_GAMES = "activate_more_games";

    // Scene data.
    MultiplierBooster* bonus = nullptr;
    /// The console the commands go to; the singleton's instance when left empty.
    DebugConsoleView* console = nullptr;

    // Injected.
    hexfall::GameManager* GameManager() const { return gameManager; }
    void SetGameManager(hexfall::GameManager* v) { gameManager = v; }
    hexfall::Launcher* Launcher() const { return launcher; }
    void SetLauncher(hexfall::Launcher* v) { launcher = v; }
    hexfall::BubbleGrid* BubbleGrid() const { return bubbleGrid; }
    void SetBubbleGrid(hexfall::BubbleGrid* v) { bubbleGrid = v; }
    hexfall::Profile* Profile() const { return profile; }
    void SetProfile(hexfall::Profile* v) { profile = v; }
    hexfall::AdsManager* AdsManager() const { return adsManager; }
    void SetAdsManager(hexfall::AdsManager* v) { adsManager = v; }
    hexfall::SocialManager* SocialManager() const { return socialManager; }
    void SetSocialManager(hexfall::SocialManager* v) { socialManager = v; }
    hexfall::AchievementManager* AchievementManager() const { return achievementManager; }
    void SetAchievementManager(hexfall::AchievementManager* v) { achievementManager = v; }

    /// Registers the commands (after the console's "List") and hides the console's object
    /// unless the session says this is a debug build.
    void Start() override;
    /// Keyboard shortcuts, while the panel is closed: A, E, F, C, W (the first one down wins).
    void Update() override;

    void SetLastDay(const std::string& date);
    void SetCurrentDay(const std::string& date);
    void ShowLeaderboard(const std::string& tab);

private:
    DebugConsoleView* Console();
    void RegisterCommands(DebugConsoleView& view);
    void AddBalls();
    /// Achieves every achievement of the registry, as play would, and says how many.
    void UnlockAll();

    hexfall::GameManager* gameManager = nullptr;
    hexfall::Launcher* launcher = nullptr;
    hexfall::BubbleGrid* bubbleGrid = nullptr;
    hexfall::Profile* profile = nullptr;
    hexfall::AdsManager* adsManager = nullptr;
    hexfall::SocialManager* socialManager = nullptr;
    hexfall::AchievementManager* achievementManager = nullptr;
};

}  // namespace hexfall
