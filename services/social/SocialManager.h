#pragma once
// Connects the game to the player's game-services account: signs in when the game starts, keeps
// a signed-in flag in step with the service by asking it every second, translates the game's
// own names for the leaderboard and the achievements into the service's identifiers, submits
// scores, unlocks achievements and opens the service's screens.
//
// Unless the scene hands it another client, it activates the local game-services stand-in
// (LocalGameServices) over the data folder, whose screens are overlays drawn with the engine's
// UI. The name table comes from the scene, or else from the data asset "Services/game_services".

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/platform/Result.h"
#include "services/social/GameServicesOverlay.h"
#include "services/social/LocalGameServices.h"

namespace engine {
class Assets;
struct Platform;
}  // namespace engine

namespace hexfall {

class GameServicesClient;
class GlobalBoards;

class SocialManager : public engine::Component {
public:
    /// One row of the name table.
    struct SocialToPlatforms {
        /// The game's own name ("leaderboard", or an achievement's socialRewardId).
        std::string name;
        /// The identifier at the Android games service (and at the local stand-in).
        std::string googleplayName;
        /// The identifier at the other mobile platform's service; unused here.
        std::string iosName;
    };

    /// The asset the name table is read from when the scene gives none.
    static constexpr const char* NAME_TABLE_ASSET = "Services/game_services";
    /// Seconds between two checks of the sign-in state.
    static constexpr float SIGN_IN_POLL_INTERVAL = 1.0f;

    ~SocialManager() override;

    // Scene data.
    std::vector<SocialToPlatforms> socialPlatforms;
    /// Data folder of the local stand-in; without it nothing is kept between runs.
    engine::Platform* platform = nullptr;
    /// Where the name table and the stand-in's catalogue are read from when socialPlatforms is
    /// empty. Not owned.
    engine::Assets* assets = nullptr;
    /// Makes the local stand-in's sign-in fail (so does HEXFALL_SOCIAL_SIGNIN=fail).
    bool signInFails = false;

    engine::Event<> OnSignedIn;
    engine::Event<> OnSignedOut;
    engine::Event<std::int64_t, const std::string&> OnScoreReported;
    engine::Event<std::int64_t, const std::string&> OnErrorScoreReported;
    engine::Event<const std::string&> OnAchievementRepored;
    /// Never raised: a failed achievement report is only logged.
    engine::Event<const std::string&> OnAchievementErrorReported;

    bool IsSignedIn() const { return isSignedIn; }
    /// The local store's file was damaged at the start: the best score and the earned
    /// achievements, which the profile still holds, should be reported again at sign-in.
    bool LocalProgressLost() const { return localProgressLost; }

    /// Asks the service to sign the player in, unless it already reports them signed in.
    void SignIn();
    void SignOut();
    /// Reports `score` to the leaderboard the table maps `leaderboardName` to. A name missing
    /// from the table is logged with its error and nothing is sent.
    void SubmitScore(int score, const std::string& leaderboardName);
    /// Reports 100 % progress for the achievement the table maps `achievementName` to.
    void UnlockAchievement(const std::string& achievementName);
    void ShowLeaderboard();
    /// Opens the leaderboard on `tab` (the server's boards need SetGlobalBoards first).
    void ShowLeaderboard(GameServicesOverlay::Tab tab);
    void ShowAchievements();
    /// The identifier of the first row named `name`. Throws SocialPlatformException ("social
    /// platform for <name> not found") when no row matches.
    std::string GetSocialPlatformName(const std::string& name) const;
    /// Raise the event, then change the flag; the service is not told. A debug sign-out holds
    /// (the polling reads the player as signed out) until a sign-in.
    void DebugSignIn();
    void DebugSignOut();

    /// Replaces the game-services client before the component is created (tests, other
    /// platforms). Without one, creation activates the local stand-in.
    void SetClient(std::unique_ptr<GameServicesClient> value);
    GameServicesClient* Client() const { return client.get(); }
    /// The local stand-in when it is the client in use, else null.
    LocalGameServices* Local() const { return local; }
    /// The leaderboard server's boards, shown beside the device's on the leaderboard screen;
    /// null (the default) for the device's only. Not owned: it must outlive the screen.
    void SetGlobalBoards(GlobalBoards* boards) { globalBoards = boards; }
    GlobalBoards* GetGlobalBoards() const { return globalBoards; }
    /// The service screen on display, or null.
    GameServicesOverlay* OpenOverlay() const { return overlay.GetLive(); }

    /// Reads the "socialPlatforms" rows of the name-table asset.
    static engine::Result<std::vector<SocialToPlatforms>> ParseNameTable(
        const nlohmann::json& asset);

    void Awake() override;
    void Update() override;

private:
    void ActivateLocalServices();
    void LoadNameTable();
    engine::Routine PollSignIn();
    void OpenScreen(LocalGameServices::Screen screen);

    std::unique_ptr<GameServicesClient> client;
    LocalGameServices* local = nullptr;
    engine::Handle<GameServicesOverlay> overlay;
    GlobalBoards* globalBoards = nullptr;
    GameServicesOverlay::Tab firstTab = GameServicesOverlay::Tab::DEVICE;
    bool isSignedIn = false;
    bool localProgressLost = false;
    bool debugSignedOut = false;
};

}  // namespace hexfall
