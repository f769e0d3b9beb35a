#pragma once
// The calendar clock of a recorded or played-back run. Recording, it answers from the real
// clock and keeps every reading; playing back, it gives the kept readings again in order (the
// last one once they run out), so the daily streak sees the days the recorded run saw.

#include <cstdint>
#include <vector>

#include "engine/platform/SystemClock.h"

namespace hexfall {

class ReplayClock : public engine::SystemClock {
public:
    /// Records the readings of `real`, which must outlive this clock.
    explicit ReplayClock(const engine::SystemClock& real) : real(&real) {}
    /// Plays `readings` back (wall seconds).
    explicit ReplayClock(std::vector<std::int64_t> readings) : readings(std::move(readings)) {}

    engine::LocalDateTime Now() const override;
    /// Kept in the same list as the local readings: a playback asks in the same order.
    engine::LocalDateTime UtcNow() const override;
    const std::vector<std::int64_t>& Readings() const { return readings; }

private:
    engine::LocalDateTime Reading(bool utc) const;

    const engine::SystemClock* real = nullptr;
    mutable std::vector<std::int64_t> readings;
    mutable std::size_t next = 0;
};

}  // namespace hexfall
