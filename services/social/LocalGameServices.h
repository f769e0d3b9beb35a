#pragma once
// The local stand-in for the phone's game-services account. Sign-in succeeds unless set to fail
// (a setting, or HEXFALL_SOCIAL_SIGNIN=fail in the environment); the leaderboards and
// achievements live in a GameServicesStore in the data folder; its screens are drawn by whoever
// is set as the screen presenter. Like the real service it answers every request once, on the
// main thread, on a later frame than the one that asked: answers are held until Update runs in
// a following frame. Reports made while signed out fail, as they would at the service.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/social/GameServicesCatalog.h"
#include "services/social/GameServicesClient.h"
#include "services/social/GameServicesStore.h"

namespace engine {
class FrameClock;
}

namespace hexfall {

class LocalGameServices : public GameServicesClient {
public:
    enum class Screen { LEADERBOARD, ACHIEVEMENTS };
    using ScreenPresenter = std::function<void(Screen)>;

    struct Settings {
        bool signInFails = false;
    };
    /// The environment variable that can make sign-in fail (value "fail").
    static constexpr const char* SIGN_IN_VARIABLE = "HEXFALL_SOCIAL_SIGNIN";
    /// `base` with the environment applied.
    static Settings FromEnvironment(Settings base);

    /// `store` may be null (no data folder): every report then fails. `clock` must outlive
    /// this object.
    LocalGameServices(std::unique_ptr<GameServicesStore> store, const engine::FrameClock& clock,
                      Settings settings);

    /// Loads the store; the result says whether an unreadable file was replaced.
    std::optional<GameServicesStore::LoadResult> Activate();

    bool IsAuthenticated() const override { return authenticated; }
    void Authenticate(SuccessCallback callback) override;
    void SignOut() override;
    void ReportScore(std::int64_t score, const std::string& leaderboardId,
                     SuccessCallback callback) override;
    void ReportProgress(const std::string& achievementId, double progress,
                        SuccessCallback callback) override;
    /// Keeps a finished daily challenge on the device's own daily board, signed in or not.
    /// Whether it counted (the day's first), or nothing when the store could not keep it.
    std::optional<bool> RecordDaily(const std::string& date, std::int64_t wave);
    void ShowLeaderboardUI() override;
    void ShowAchievementsUI() override;
    void Update() override;

    /// Draws the service's screens; without one the requests are only logged.
    void SetScreenPresenter(ScreenPresenter presenter) { this->presenter = std::move(presenter); }
    void SetCatalog(GameServicesCatalog value) { catalog = std::move(value); }
    const GameServicesCatalog& Catalog() const { return catalog; }
    /// Null without a data folder.
    const GameServicesStore* Store() const { return store.get(); }
    const Settings& GetSettings() const { return settings; }
    void SetSettings(Settings value) { settings = value; }
    std::size_t PendingAnswers() const { return pending.size(); }

private:
    struct Answer {
        long frame;  ///< the frame that asked
        std::function<void()> deliver;
    };
    void Queue(std::function<void()> deliver);
    /// Keeps the change only when the store could be written.
    bool Persist();

    std::unique_ptr<GameServicesStore> store;
    const engine::FrameClock& clock;
    Settings settings;
    GameServicesCatalog catalog;
    ScreenPresenter presenter;
    std::vector<Answer> pending;
    bool authenticated = false;
};

}  // namespace hexfall
