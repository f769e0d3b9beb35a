#pragma once
// The calls the game makes to a game-services account (sign-in, one leaderboard, achievements,
// and the service's own screens). The social manager talks to the account only through this.
// Answers come once per request, on the main thread, never inside the call that asked.

#include <cstdint>
#include <functional>
#include <string>

namespace hexfall {

class GameServicesClient {
public:
    using SuccessCallback = std::function<void(bool success)>;

    virtual ~GameServicesClient() = default;

    /// The current answer, without waiting on the network.
    virtual bool IsAuthenticated() const = 0;
    virtual void Authenticate(SuccessCallback callback) = 0;
    virtual void SignOut() = 0;
    virtual void ReportScore(std::int64_t score, const std::string& leaderboardId,
                             SuccessCallback callback) = 0;
    /// `progress` in percent; 100 unlocks the achievement.
    virtual void ReportProgress(const std::string& achievementId, double progress,
                                SuccessCallback callback) = 0;
    virtual void ShowLeaderboardUI() = 0;
    virtual void ShowAchievementsUI() = 0;
    /// Main thread, once per frame: lets the client deliver the answers that are due.
    virtual void Update() {}
};

}  // namespace hexfall
