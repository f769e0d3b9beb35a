/*
 * Builds each analytics event, stamps it, sends it to the current service and echoes it to the
 * debug log. The Log methods and the two End methods all go through LogEvent, which adds the
 * version and the time. One process-wide state holds the service, the clock and two start times,
 * where -1 means that a timer is stopped. A run installs its clock and service first, and each End
 * method needs its Start method called before it.
 */
#include "services/analytics/AnalyticsManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>

#include "engine/core/FrameClock.h"
#include "engine/log/Log.h"
#include "services/analytics/AnalyticsException.h"
#include "services/analytics/AnalyticsService.h"

namespace hexfall {

namespace {

struct State {
    // Shared ownership keeps the service alive while it is installed; the clock below is only
    // borrowed.
    std::shared_ptr<AnalyticsService> service;
    const engine::FrameClock* clock = nullptr;
    // Zero is a valid start time, and the one recorded when there is no clock, so the stopped mark
    // has to be negative.
    float startTime = -1.0f;
    float startShootTime = -1.0f;
};

State& state() {
    // Built on first use, so callers do not depend on the initialization order of globals.
    static State instance;
    return instance;
}

const engine::FrameClock* GameClock() {
    return state().clock;
}

}  // namespace

std::string AnalyticsValueText(const AnalyticsValue& value) {
    // The visitor picks the overload by the held type. A new value kind needs its own overload: a
    // bool, for example, would silently convert to int and print as 1.
    struct Text {
        std::string operator()(int v) const { return fmt::format("{0}", v); }
        std::string operator()(float v) const { return fmt::format("{0}", v); }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(Text{}, value);
}

std::string AnalyticsManager::FromString(FROM from) {
    switch (from) {
        case FROM::HOME:
            return "HOME";
        case FROM::PAUSE:
            return "PAUSE";
        case FROM::END:
            return "END";
    }
    return "";
}

void AnalyticsManager::SetService(std::shared_ptr<AnalyticsService> service) {
    state().service = std::move(service);
}

AnalyticsService* AnalyticsManager::Service() {
    return state().service.get();
}

void AnalyticsManager::SetClock(const engine::FrameClock* clock) {
    state().clock = clock;
}

AnalyticsManager::RunScope::RunScope(const engine::FrameClock* clock,
                                     std::shared_ptr<AnalyticsService> service) {
    SetClock(clock);
    SetService(std::move(service));
}

AnalyticsManager::RunScope::~RunScope() {
    // The timers are cleared too, because a start time taken on this run's clock would give a
    // meaningless duration on the next one.
    SetService(nullptr);
    SetClock(nullptr);
    ResetTimers();
}

void AnalyticsManager::ResetTimers() {
    state().startTime = -1.0f;
    state().startShootTime = -1.0f;
}

float AnalyticsManager::Now() {
    const engine::FrameClock* clock = GameClock();
    return clock ? clock->Time() : 0.0f;
}

void AnalyticsManager::LogRetry(FROM from, int gamePlayed) {
    LogEvent(RETRY_CLICKED_EVENT, {{GAME_PLAYED_PARAM, gamePlayed}, FromKeyValue(from)});
}

void AnalyticsManager::LogHome(FROM from) {
    LogEvent(HOME_CLICKED_EVENT, {FromKeyValue(from)});
}

void AnalyticsManager::LogPause() {
    LogEvent(PAUSE_CLICKED_EVENT);
}

void AnalyticsManager::LogResume() {
    LogEvent(RESUME_CLICKED_EVENT);
}

void AnalyticsManager::LogSkillActivated(int score) {
    LogEvent(SKILL_ACTIVATED_EVENT, {{SCORE_PARAM, score}});
}

void AnalyticsManager::LogSkillDeactivated(int score) {
    LogEvent(SKILL_DEACTIVATED_EVENT, {{SCORE_PARAM, score}});
}

void AnalyticsManager::LogCancelShoot(int score) {
    LogEvent(CANCEL_SHOOT_EVENT, {{SCORE_PARAM, score}});
    // Cancelling also stops the timer, so EndShootTime throws until StartShootTime runs again. No
    // running timer is required here.
    state().startShootTime = -1.0f;
}

void AnalyticsManager::LogAchievement(std::string_view description, int id, int achievementsCount) {
    LogEvent(ACHIEVEMENT_UNLOCKED_EVENT, {{ACHIEVEMENT_DESC, std::string(description)},
                                          {ACHIEVEMENT_ID, id},
                                          {ACHIEVEMENT_COUNT, achievementsCount}});
}

void AnalyticsManager::StartGameSession() {
    // A second start simply overwrites the first, so the duration counts from the latest call.
    state().startTime = Now();
}

void AnalyticsManager::EndGameSession(int score, float avgFps) {
    if (state().startTime < 0.0f)
        throw AnalyticsException("Can't end session since StartGameSession hasn't been called");
    // The length is the difference of two clock readings: started at 12.5 and ended at 72.5, the
    // event carries 60 seconds.
    LogEvent(END_GAME_EVENT, {{SESSION_DURATION_PARAM, Now() - state().startTime},
                              {SCORE_PARAM, score},
                              {AVG_FPS_PARAM, avgFps}});
    // Stopped only after the duration has been read; a second end without a new start then throws.
    state().startTime = -1.0f;
}

void AnalyticsManager::StartShootTime() {
    state().startShootTime = Now();
}

bool AnalyticsManager::HasStartedShootTime() {
    return state().startShootTime != -1.0f;
}

void AnalyticsManager::EndShootTime(int score) {
    if (state().startShootTime < 0.0f)
        throw AnalyticsException(
            "Can't end shoot session since StartShootTimeLog hasn't been called");
    LogEvent(END_SHOOT_EVENT,
             {{SESSION_DURATION_PARAM, Now() - state().startShootTime}, {SCORE_PARAM, score}});
    state().startShootTime = -1.0f;
}

std::pair<std::string, AnalyticsValue> AnalyticsManager::FromKeyValue(FROM from) {
    return {FROM_PARAM, FromString(from)};
}

std::pair<std::string, AnalyticsValue> AnalyticsManager::VersionKeyValue() {
    return {VERSION_PARAM, std::string(VERSION)};
}

void AnalyticsManager::LogEvent(std::string_view eventName, AnalyticsParameters parameters) {
    // Exactly one version, always last, whatever the caller passed.
    std::erase_if(parameters, [](const auto& p) { return p.first == VERSION_PARAM; });
    parameters.push_back(VersionKeyValue());

    const engine::FrameClock* clock = GameClock();
    // The event's time comes from PreciseTime as a double, while the timers use Now, a float. The
    // parameters are moved in here, so later steps must read them from the event.
    AnalyticsEvent event{std::string(eventName), std::move(parameters),
                         clock ? clock->PreciseTime() : 0.0};
    if (AnalyticsService* service = state().service.get()) {
        // Fire-and-forget: a failing service never stops the game.
        try {
            service->Send(event);
        } catch (const std::exception& e) {
            engine::Log::Error("analytics service failed on {0}: {1}", event.name, e.what());
        }
    }
    // Runs with no service and also after a caught failure, so the log still shows the event.
    engine::Log::Write(engine::LogSeverity::Debug, LogText(event.name, event.parameters));
}

// LogRetry(PAUSE, 3) gives "event : retry_clicked", then "[game_played] = 3", "[from] = PAUSE" and
// "[version] = 1.0.1", each on its own line.
std::string AnalyticsManager::LogText(std::string_view eventName,
                                      const AnalyticsParameters& parameters) {
    std::string text = fmt::format("event : {0}\n", eventName);
    for (const auto& [name, value] : parameters)
        text += fmt::format("[{0}] = {1}\n", name, AnalyticsValueText(value));
    return text;
}

}  // namespace hexfall
