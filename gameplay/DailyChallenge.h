#pragma once
// The daily challenge: one game a day on a field every player shares (the seed comes from the
// UTC date and the content version). Starting it reseeds the game's generator before the game
// lays out its field; the first finished attempt of a date counts on the device's daily board,
// later ones are practice. It reads the calendar once each time the home screen asks, and counts
// down to the next challenge on frame time from there.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/platform/Date.h"
#include "services/social/GameServicesStore.h"

namespace engine {
class SystemClock;
}

namespace hexfall {

class GameManager;
class SocialManager;

class DailyChallenge : public engine::Component {
public:
    /// A daily game that has ended.
    struct Finish {
        engine::Date date;
        std::uint32_t seed = 0;
        int wave = 0;
        /// The day's first finished attempt (false: practice, or the board could not keep it).
        bool counted = false;
        /// The frame the game ended on.
        long frame = 0;
    };

    // Scene data.
    /// The content the run loaded (it enters the seed).
    std::string contentVersion;
    /// The calendar, read in UTC.
    engine::SystemClock* systemClock = nullptr;
    hexfall::GameManager* gameManager = nullptr;
    /// Keeps the daily board (its local stand-in); without one nothing is kept.
    hexfall::SocialManager* socialManager = nullptr;
    /// Every play of this run starts the day's challenge (the --daily command line).
    bool playIsDaily = false;

    /// Raised when today's date, result or countdown start changed.
    engine::Event<> OnChanged;
    engine::Event<const Finish&> OnFinished;

    /// Reads the calendar: the date and the countdown hold from here.
    void ReadToday();
    engine::Date Today() const { return today; }
    std::uint32_t TodaySeed() const;
    /// Reseeds the game's generator with today's seed and starts the game.
    void Begin();
    /// The game in play is a daily.
    bool Playing() const { return playing; }
    /// Today's entry on the daily board, or null before its first finished attempt.
    const GameServicesStore::DailyResult* TodayResult() const;
    /// Days in a row, up to today (or yesterday while today is still open), with a counted daily.
    int Streak() const;
    /// Whole seconds left until the next challenge, at least 0.
    long SecondsUntilNext() const;
    /// The daily games this run finished, in order.
    const std::vector<Finish>& Finished() const { return finished; }
    /// Moves "today" (the console's set_current_day), keeping the time of day.
    void SetToday(const engine::Date& date);

    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;

private:
    const GameServicesStore* Board() const;
    void GameEnded();

    engine::Date today;
    /// Days the console moved today by.
    std::int64_t dayShift = 0;
    /// Seconds of the day at the last reading, and the frame time it was taken at.
    long secondOfDay = 0;
    double readAt = 0.0;
    bool starting = false;
    bool playing = false;
    std::uint32_t playingSeed = 0;
    engine::Date playingDate;
    std::vector<Finish> finished;
    std::vector<engine::ScopedSubscription> subscriptions;
};

}  // namespace hexfall
