/*
 * Holds one game-services client, follows its sign-in state and passes the game's reports to it
 * under translated names. Awake sees to a client and a name table, then asks for sign-in and
 * starts the polling. Update drives the client; the local one runs its callbacks there, and these
 * raise the events. `isSignedIn` is a copy of the client's state, brought in line by sign-in
 * answers and by the polling, except during a debug sign-out.
 */
#include "services/social/SocialManager.h"

#include <nlohmann/json.hpp>

#include <utility>

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "services/social/GameServicesCatalog.h"
#include "services/social/GameServicesClient.h"
#include "services/social/GameServicesOverlay.h"
#include "services/social/GameServicesStore.h"
#include "services/social/SocialPlatformException.h"

namespace hexfall {

SocialManager::~SocialManager() = default;

void SocialManager::SetClient(std::unique_ptr<GameServicesClient> value) {
    // `local` points at the object `client` owns, so both change together; it is null for another
    // kind of client.
    client = std::move(value);
    local = dynamic_cast<LocalGameServices*>(client.get());
}

void SocialManager::Awake() {
    // The client comes first because SignIn does nothing without one.
    if (!client) ActivateLocalServices();
    if (socialPlatforms.empty()) LoadNameTable();
    SignIn();
    StartRoutine(PollSignIn());
}

void SocialManager::Update() {
    if (client) client->Update();
}

void SocialManager::ActivateLocalServices() {
    std::unique_ptr<GameServicesStore> store;
    // Without files or a data folder the store stays null: sign-in still works, but every report
    // fails.
    if (platform && platform->files && platform->dataFolder)
        store = std::make_unique<GameServicesStore>(*platform->files, *platform->dataFolder);
    LocalGameServices::Settings settings = LocalGameServices::FromEnvironment({signInFails});
    auto services = std::make_unique<LocalGameServices>(std::move(store), Clock(), settings);
    // Without a store there is no result, and that does not count as lost progress; nor does a
    // first run with no file yet.
    const auto loaded = services->Activate();
    // What the store lost (a damaged file set aside) the game reports again at sign-in.
    localProgressLost = loaded && (loaded->outcome == GameServicesStore::LoadOutcome::REPLACED ||
                                   loaded->outcome == GameServicesStore::LoadOutcome::RESTORED);
    if (assets) {
        if (auto asset = assets->LoadJson(NAME_TABLE_ASSET)) {
            if (auto catalog = GameServicesCatalog::Parse(asset.Value()))
                services->SetCatalog(std::move(catalog).Value());
            else
                engine::Log::Error("game services: {0}: {1}", NAME_TABLE_ASSET, catalog.Error());
        }
    }
    services->SetScreenPresenter([this](LocalGameServices::Screen screen) { OpenScreen(screen); });
    SetClient(std::move(services));
}

void SocialManager::LoadNameTable() {
    if (!assets) {
        engine::Log::Warning("social: no name table; nothing can be reported");
        return;
    }
    engine::Result<nlohmann::json> asset = assets->LoadJson(NAME_TABLE_ASSET);
    if (!asset) return;  // the asset loader has logged why
    engine::Result<std::vector<SocialToPlatforms>> table = ParseNameTable(asset.Value());
    if (!table) {
        engine::Log::Error("social: {0}: {1}", NAME_TABLE_ASSET, table.Error());
        return;
    }
    socialPlatforms = std::move(table).Value();
}

engine::Result<std::vector<SocialManager::SocialToPlatforms>> SocialManager::ParseNameTable(
    const nlohmann::json& asset) {
    using R = engine::Result<std::vector<SocialToPlatforms>>;
    // `contains` has to come before the index: reading an absent key of a const json object is
    // undefined.
    if (!asset.is_object() || !asset.contains("socialPlatforms") ||
        !asset["socialPlatforms"].is_array())
        return R::Failure("no \"socialPlatforms\" list");
    std::vector<SocialToPlatforms> rows;
    const nlohmann::json& list = asset["socialPlatforms"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& item = list[i];
        if (!item.is_object())
            return R::Failure(fmt::format("socialPlatforms[{0}] is not an object", i));
        SocialToPlatforms row;
        for (auto [key, field] :
             {std::pair{"name", &row.name}, std::pair{"googleplayName", &row.googleplayName},
              std::pair{"iosName", &row.iosName}}) {
            // An absent key leaves its field empty, and the check after the loop decides whether
            // that matters: a row with only "name" is refused, one lacking just "iosName" is
            // accepted. One bad row fails the whole table.
            if (!item.contains(key)) continue;
            if (!item[key].is_string())
                return R::Failure(fmt::format("socialPlatforms[{0}].{1} is not a text", i, key));
            *field = item[key].get<std::string>();
        }
        if (row.name.empty() || row.googleplayName.empty())
            return R::Failure(
                fmt::format("socialPlatforms[{0}] needs a name and a googleplayName", i));
        rows.push_back(std::move(row));
    }
    return R::Ok(std::move(rows));
}

void SocialManager::SignIn() {
    debugSignedOut = false;
    // After a debug sign-out the client may still be signed in. Nothing is asked then; the next
    // poll sees the difference and raises OnSignedIn.
    if (!client || client->IsAuthenticated()) return;
    // The client belongs to this component, so its answers never outlive it.
    client->Authenticate([this](bool success) {
        // Set before the event, so that handlers read the new state and the next poll finds no
        // change to announce a second time.
        isSignedIn = success;
        if (success) OnSignedIn.Raise();
    });
}

void SocialManager::SignOut() {
    if (client) client->SignOut();
    isSignedIn = false;
    OnSignedOut.Raise();
}

engine::Routine SocialManager::PollSignIn() {
    for (;;) {
        // A debug sign-out holds against the service's answer until a sign-in.
        const bool authenticated = !debugSignedOut && client && client->IsAuthenticated();
        // Acts on changes only. When the client has signed out by itself, SignOut tells it once
        // more, which the local one takes without effect, and raises OnSignedOut.
        if (authenticated != isSignedIn) {
            isSignedIn = authenticated;
            if (authenticated)
                OnSignedIn.Raise();
            else
                SignOut();
        }
        // Real seconds: the account is followed while the game is paused too.
        co_await engine::WaitForRealSeconds{SIGN_IN_POLL_INTERVAL};
    }
}

std::string SocialManager::GetSocialPlatformName(const std::string& name) const {
    for (const SocialToPlatforms& row : socialPlatforms) {
        if (row.name == name) return row.googleplayName;
    }
    throw SocialPlatformException(name);
}

void SocialManager::SubmitScore(int score, const std::string& leaderboardName) {
    std::string id;
    try {
        id = GetSocialPlatformName(leaderboardName);
    } catch (const SocialPlatformException& error) {
        // Kept from the caller: the end of a turn must go on when a name is not mapped.
        engine::Log::Error("{0}", error.what());
        return;
    }
    if (!client) return;
    const std::int64_t value = score;
    // The callback keeps its own copy of the name, as the answer may come frames after the
    // caller's string is gone. Sign-in is left to the client: the local one answers false when
    // signed out, which raises OnErrorScoreReported. An unmapped name or a missing client raises
    // neither event.
    client->ReportScore(value, id, [this, value, leaderboardName](bool success) {
        if (success)
            OnScoreReported.Raise(value, leaderboardName);
        else
            OnErrorScoreReported.Raise(value, leaderboardName);
    });
}

void SocialManager::UnlockAchievement(const std::string& achievementName) {
    std::string id;
    try {
        id = GetSocialPlatformName(achievementName);
    } catch (const SocialPlatformException& error) {
        engine::Log::Error("{0}", error.what());
        return;
    }
    if (!client) return;
    // The event follows each successful report, so also one for an achievement unlocked earlier.
    client->ReportProgress(id, GameServicesStore::COMPLETE, [this, achievementName](bool success) {
        if (success)
            OnAchievementRepored.Raise(achievementName);
        else
            engine::Log::Warning("social: achievement {0} was not reported", achievementName);
    });
}

void SocialManager::ShowLeaderboard() {
    ShowLeaderboard(GameServicesOverlay::Tab::DEVICE);
}

void SocialManager::ShowLeaderboard(GameServicesOverlay::Tab tab) {
    // The client's call carries no tab, so the choice waits here for OpenScreen, which a signed-in
    // local client reaches through its presenter within the same call.
    firstTab = tab;
    if (client) client->ShowLeaderboardUI();
}

void SocialManager::ShowAchievements() {
    if (client) client->ShowAchievementsUI();
}

void SocialManager::OpenScreen(LocalGameServices::Screen screen) {
    if (!local) return;
    if (GameServicesOverlay* open = overlay.GetLive()) open->Close();
    GameServicesOverlay::Content content =
        screen == LocalGameServices::Screen::LEADERBOARD
            ? GameServicesOverlay::LeaderboardContent(local->Store(), local->Catalog())
            : GameServicesOverlay::AchievementsContent(local->Store(), local->Catalog());
    const bool leaderboard = screen == LocalGameServices::Screen::LEADERBOARD;
    GameServicesOverlay& opened = GameServicesOverlay::Open(
        GetGameObject(), std::move(content), leaderboard ? globalBoards : nullptr);
    if (leaderboard && firstTab != GameServicesOverlay::Tab::DEVICE) opened.Select(firstTab);
    // The chosen tab holds for one opening only.
    firstTab = GameServicesOverlay::Tab::DEVICE;
    // Signing out on the service's own screen is noticed by the sign-in polling, as it would
    // be with the real service.
    opened.OnSignOutClicked.Subscribe([self = engine::Handle<SocialManager>(this)] {
        // The handle yields null once this component is gone, so a late click does nothing.
        if (SocialManager* manager = self.Get(); manager && manager->client)
            manager->client->SignOut();
    });
    overlay = &opened;
}

void SocialManager::DebugSignIn() {
    debugSignedOut = false;
    // The event precedes the flag here, unlike in SignIn: a handler that asks IsSignedIn still
    // reads the old value.
    OnSignedIn.Raise();
    isSignedIn = true;
}

void SocialManager::DebugSignOut() {
    // With this set and `isSignedIn` cleared below, the poll sees no change and leaves the
    // client's own sign-in untouched.
    debugSignedOut = true;
    OnSignedOut.Raise();
    isSignedIn = false;
}

}  // namespace hexfall
