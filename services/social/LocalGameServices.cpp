/*
 * Answers sign-in, score and achievement requests from a store on the device and holds each
 * callback back to a later frame. A report changes the store and saves it at once; only its
 * callback waits in a queue, from which Update takes the entries of earlier frames. The signed-in
 * flag is set when a sign-in answer is delivered, not when it is asked for, and reports fail until
 * then. Activate has to run before the first report, because a save rewrites the whole file from
 * what is in memory.
 */
#include "services/social/LocalGameServices.h"

#include <cstdlib>
#include <string_view>
#include <utility>

#include "engine/core/FrameClock.h"
#include "engine/log/Log.h"

namespace hexfall {

LocalGameServices::Settings LocalGameServices::FromEnvironment(Settings base) {
    // The variable can only turn failure on: any value other than "fail" leaves `base` as given.
    if (const char* value = std::getenv(SIGN_IN_VARIABLE);
        value && std::string_view(value) == "fail")
        base.signInFails = true;
    return base;
}

LocalGameServices::LocalGameServices(std::unique_ptr<GameServicesStore> store,
                                     const engine::FrameClock& clock, Settings settings)
    : store(std::move(store)), clock(clock), settings(settings) {}

std::optional<GameServicesStore::LoadResult> LocalGameServices::Activate() {
    if (!store) {
        engine::Log::Warning("game services: no data folder; scores and achievements are not kept");
        return std::nullopt;
    }
    return store->Load();
}

void LocalGameServices::Queue(std::function<void()> deliver) {
    pending.push_back({clock.FrameCount(), std::move(deliver)});
}

void LocalGameServices::Update() {
    // Answers asked for during this frame (including by the answers run here) wait for the next.
    const long frame = clock.FrameCount();
    std::vector<Answer> due;
    std::vector<Answer> later;
    for (Answer& answer : pending)
        (answer.frame < frame ? due : later).push_back(std::move(answer));
    // The waiting answers go back before any callback runs, since a callback may queue another. A
    // request made in frame 10 is passed over by an Update in frame 10 and delivered by the first
    // one in frame 11 or later.
    pending = std::move(later);
    for (Answer& answer : due) answer.deliver();
}

void LocalGameServices::Authenticate(SuccessCallback callback) {
    const bool success = !settings.signInFails;
    Queue([this, success, callback = std::move(callback)] {
        authenticated = success;
        engine::Log::Debug("game services: sign-in {0}", success ? "succeeded" : "failed");
        if (callback) callback(success);
    });
}

void LocalGameServices::SignOut() {
    authenticated = false;
}

bool LocalGameServices::Persist() {
    if (!store) return false;
    engine::Status saved = store->Save();
    if (!saved) engine::Log::Error("game services: cannot save: {0}", saved.Error());
    return bool(saved);
}

void LocalGameServices::ReportScore(std::int64_t score, const std::string& leaderboardId,
                                    SuccessCallback callback) {
    bool success = false;
    if (authenticated && store) {
        // Kept so that a failed save can be undone; otherwise a score reported as failed would
        // reach the file with the next successful save.
        GameServicesStore::Content before = store->GetContent();
        store->AddScore(leaderboardId, GameServicesStore::LOCAL_PLAYER, score);
        success = Persist();
        if (!success) store->SetContent(std::move(before));
    }
    Queue([success, callback = std::move(callback)] {
        if (callback) callback(success);
    });
}

void LocalGameServices::ReportProgress(const std::string& achievementId, double progress,
                                       SuccessCallback callback) {
    bool success = false;
    if (authenticated && store) {
        GameServicesStore::Content before = store->GetContent();
        store->ReportProgress(achievementId, progress);
        success = Persist();
        if (!success) store->SetContent(std::move(before));
    }
    Queue([success, callback = std::move(callback)] {
        if (callback) callback(success);
    });
}

std::optional<bool> LocalGameServices::RecordDaily(const std::string& date, std::int64_t wave) {
    // Neither waits for a sign-in nor queues its answer. False means kept as a practice game,
    // nothing means not kept at all.
    if (!store) return std::nullopt;
    GameServicesStore::Content before = store->GetContent();
    const bool counted = store->AddDaily(date, wave);
    if (!Persist()) {
        store->SetContent(std::move(before));
        return std::nullopt;
    }
    return counted;
}

void LocalGameServices::ShowLeaderboardUI() {
    if (!authenticated) {
        engine::Log::Debug("game services: sign in to see the leaderboard");
        return;
    }
    if (presenter) presenter(Screen::LEADERBOARD);
}

void LocalGameServices::ShowAchievementsUI() {
    if (!authenticated) {
        engine::Log::Debug("game services: sign in to see the achievements");
        return;
    }
    if (presenter) presenter(Screen::ACHIEVEMENTS);
}

}  // namespace hexfall
