/*
 * Plays a game seeded from the UTC date and records how it ended. Begin fixes the date and seed,
 * reseeds the scene's generator and calls Retry; the OnRetry handler turns starting into playing,
 * and the end of the game leads to GameEnded, which records the wave and raises the events. today
 * follows the calendar, while playingDate and playingSeed belong to the game in play, so a game
 * that runs past midnight still counts for the day it began.
 */
#include "gameplay/DailyChallenge.h"

#include "engine/core/FrameClock.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/platform/SystemClock.h"
#include "framework/ioc/RequiredLinks.h"
#include "gameplay/DailySeed.h"
#include "gameplay/GameManager.h"
#include "services/social/SocialManager.h"

namespace hexfall {

namespace {

constexpr long SECONDS_PER_DAY = 86400;

}  // namespace

void DailyChallenge::Start() {
    ReadToday();
    if (!Vellum::IOC::RequireLinks(*this, {{"GameManager", gameManager}})) return;
    subscriptions.emplace_back(gameManager->OnRetry.Subscribe([this] {
        // Retry from the game over, a kept run resumed: a game like any other.
        playing = starting;
        // Used up here, so a later retry that does not come through Begin leaves playing false.
        starting = false;
    }));
    subscriptions.emplace_back(gameManager->OnGameOverEnded.Subscribe([this] { GameEnded(); }));
    subscriptions.emplace_back(gameManager->OnGoToHome.Subscribe([this] {
        // Going home gives the daily up: a later game over finds playing false and records
        // nothing.
        playing = false;
        ReadToday();
    }));
    subscriptions.emplace_back(gameManager->OnCurrentDateSet.Subscribe(
        [this](const engine::LocalDateTime& now) { SetToday(now.date); }));
}

void DailyChallenge::OnDestroy() {
    subscriptions.clear();
}

void DailyChallenge::ReadToday() {
    if (!systemClock) return;
    const engine::LocalDateTime now = systemClock->UtcNow();
    // The shift is applied at each reading, so a day set through SetToday outlasts a return to the
    // app.
    today = now.date.AddDays(dayShift);
    secondOfDay = now.hour * 3600L + now.minute * 60L + now.second;
    // Belongs with secondOfDay: SecondsUntilNext adds the time since this moment to it, so the two
    // must be taken together.
    readAt = Clock().UnscaledTime();
    OnChanged.Raise();
}

void DailyChallenge::SetToday(const engine::Date& date) {
    if (!date.IsValid()) return;
    // today already includes the old shift, so only the difference is added, and before today is
    // overwritten. With the clock on the 8th and a shift of 2, setting the 15th adds 5, and 8 + 7
    // is the 15th.
    dayShift += date.DaysSince(today);
    today = date;
    OnChanged.Raise();
}

void DailyChallenge::OnApplicationFocus(bool focused) {
    // A phone left overnight comes back to another day.
    if (focused) ReadToday();
}

std::uint32_t DailyChallenge::TodaySeed() const {
    return DailySeed(today, contentVersion);
}

void DailyChallenge::Begin() {
    if (!gameManager) return;
    ReadToday();
    playingDate = today;
    playingSeed = TodaySeed();
    // Before the game lays out its field: the field and every draw of the game follow the seed.
    GetScene().Rng().Seed(playingSeed);
    engine::Log::Debug("daily challenge {0}: seed {1}", today.ToString(), playingSeed);
    // Has to be set before Retry, because the OnRetry handler reads it to tell a daily from an
    // ordinary game.
    starting = true;
    gameManager->Retry();
}

const GameServicesStore* DailyChallenge::Board() const {
    const LocalGameServices* local = socialManager ? socialManager->Local() : nullptr;
    return local ? local->Store() : nullptr;
}

const GameServicesStore::DailyResult* DailyChallenge::TodayResult() const {
    const GameServicesStore* board = Board();
    return board ? board->Daily(today.ToString()) : nullptr;
}

int DailyChallenge::Streak() const {
    const GameServicesStore* board = Board();
    if (!board) return 0;
    // A day still open does not break the streak: with entries for the 3rd, 4th and 5th and none
    // for today, the 6th, the count starts at the 5th and gives 3.
    engine::Date day = board->Daily(today.ToString()) ? today : today.AddDays(-1);
    int streak = 0;
    while (board->Daily(day.ToString())) {
        ++streak;
        day = day.AddDays(-1);
    }
    return streak;
}

long DailyChallenge::SecondsUntilNext() const {
    const long elapsed = static_cast<long>(Clock().UnscaledTime() - readAt);
    const long left = SECONDS_PER_DAY - secondOfDay - elapsed;
    // The countdown can run past midnight before the next reading, which would make left negative.
    return left > 0 ? left : 0;
}

void DailyChallenge::GameEnded() {
    if (!playing) return;
    // Cleared first, so a second game-over event cannot record the same game twice.
    playing = false;
    Finish finish;
    finish.date = playingDate;
    finish.seed = playingSeed;
    finish.wave = gameManager->WavesCount();
    finish.frame = Clock().FrameCount();
    LocalGameServices* local = socialManager ? socialManager->Local() : nullptr;
    // True is the counted attempt and false a practice one; empty means nothing was kept, which is
    // logged and reported as not counted.
    const std::optional<bool> counted =
        local ? local->RecordDaily(playingDate.ToString(), finish.wave) : std::nullopt;
    if (!counted)
        engine::Log::Warning("daily challenge: the daily board could not keep the result");
    finish.counted = counted.value_or(false);
    engine::Log::Debug("daily challenge {0}: wave {1}{2}", playingDate.ToString(), finish.wave,
                       finish.counted ? "" : " (practice)");
    // Stored before the events, so a handler that looks at Finished already finds this game.
    finished.push_back(finish);
    OnFinished.Raise(finish);
    OnChanged.Raise();
}

}  // namespace hexfall
