#pragma once
// Sends the game's custom analytics events: adds the analytics version to each one, times a game
// and an aiming gesture on the game clock, hands the event to the analytics service and echoes
// it to the debug log. A static class: its two timers and the service live for the process.
//
// The game clock is the one the run gives it (RunScope, or SetClock); without one every duration
// is 0.

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "services/analytics/AnalyticsEvent.h"

namespace engine {
class FrameClock;
}

namespace hexfall {

class AnalyticsService;

class AnalyticsManager {
public:
    AnalyticsManager() = delete;

    static constexpr const char* VERSION = "1.0.1";

    static constexpr const char* RETRY_CLICKED_EVENT = "retry_clicked";
    static constexpr const char* HOME_CLICKED_EVENT = "home_clicked";
    static constexpr const char* PAUSE_CLICKED_EVENT = "pause_clicked";
    static constexpr const char* RESUME_CLICKED_EVENT = "resume_clicked";
    static constexpr const char* END_GAME_EVENT = "end_game";
    static constexpr const char* SKILL_ACTIVATED_EVENT = "skill_activated";
    static constexpr const char* SKILL_DEACTIVATED_EVENT = "skill_deactivated";
    static constexpr const char* END_SHOOT_EVENT = "end_shoot";
    static constexpr const char* CANCEL_SHOOT_EVENT = "cancel_shoot";
    static constexpr const char* ACHIEVEMENT_UNLOCKED_EVENT = "achievement_unlocked";

    static constexpr const char* SCORE_PARAM = "score";
    static constexpr const char* AVG_FPS_PARAM = "avg_fps";
    static constexpr const char* SESSION_DURATION_PARAM = "session_duration";
    static constexpr const char* GAME_PLAYED_PARAM = "game_played";
    static constexpr const char* VERSION_PARAM = "version";
    static constexpr const char* FROM_PARAM = "from";
    static constexpr const char* ACHIEVEMENT_DESC = "achievement_desc";
    static constexpr const char* ACHIEVEMENT_ID = "achievement_id";
    static constexpr const char* ACHIEVEMENT_COUNT = "achievement_count";

    /// Where a navigation started.
    enum class FROM { HOME = 0, PAUSE = 1, END = 2 };
    /// "HOME", "PAUSE", "END"; any other value gives "".
    static std::string FromString(FROM from);

    /// The service events go to; null keeps only the log echo. Main thread only.
    static void SetService(std::shared_ptr<AnalyticsService> service);
    static AnalyticsService* Service();
    /// The clock durations are measured on; null measures them all as 0. The clock must outlive
    /// its use here.
    static void SetClock(const engine::FrameClock* clock);
    /// Stops both timers (a fresh process state).
    static void ResetTimers();

    /// Gives the manager a clock and a service for as long as it lives (one run of the game),
    /// then takes both back, so that nothing is left pointing into the finished run.
    class RunScope {
    public:
        RunScope(const engine::FrameClock* clock, std::shared_ptr<AnalyticsService> service);
        ~RunScope();
        RunScope(const RunScope&) = delete;
        RunScope& operator=(const RunScope&) = delete;
    };

    /// `gamePlayed` is the profile's count of games played.
    static void LogRetry(FROM from, int gamePlayed);
    static void LogHome(FROM from);
    static void LogPause();
    static void LogResume();
    static void LogSkillActivated(int score);
    static void LogSkillDeactivated(int score);
    static void LogCancelShoot(int score);
    /// `achievementsCount` counts the achieved achievements, this one included.
    static void LogAchievement(std::string_view description, int id, int achievementsCount);
    /// The same for an achievement asset (its `description` and `id`).
    template <class Achievement>
    static void LogAchievement(const Achievement& achievement, int achievementsCount) {
        LogAchievement(std::string_view(achievement.description), achievement.id,
                       achievementsCount);
    }

    /// Starts timing a game.
    static void StartGameSession();
    /// Sends "end_game" with the game's length and stops its timer. Throws AnalyticsException
    /// (and sends nothing) when no game is being timed.
    static void EndGameSession(int score, float avgFps);
    /// Starts timing an aiming gesture.
    static void StartShootTime();
    static bool HasStartedShootTime();
    /// Sends "end_shoot" with the gesture's length and stops its timer. Throws
    /// AnalyticsException (and sends nothing) when no gesture is being timed.
    static void EndShootTime(int score);

    static std::pair<std::string, AnalyticsValue> FromKeyValue(FROM from);
    static std::pair<std::string, AnalyticsValue> VersionKeyValue();

    /// Adds ("version", VERSION) last, sends the event and writes the log echo.
    static void LogEvent(std::string_view eventName, AnalyticsParameters parameters = {});

    /// The echo's text: "event : <name>\n", then "[<name>] = <value>\n" per parameter.
    static std::string LogText(std::string_view eventName, const AnalyticsParameters& parameters);

private:
    static float Now();
};

}  // namespace hexfall
