#include "app/replay/ReplayClock.h"

namespace hexfall {

engine::LocalDateTime ReplayClock::Now() const {
    return Reading(false);
}

engine::LocalDateTime ReplayClock::UtcNow() const {
    return Reading(true);
}

engine::LocalDateTime ReplayClock::Reading(bool utc) const {
    if (real) {
        // The run gets what a playback will give back, to the second.
        readings.push_back((utc ? real->UtcNow() : real->Now()).WallSeconds());
        return engine::LocalDateTime::FromWallSeconds(readings.back());
    }
    if (readings.empty()) return {};
    const std::int64_t value = readings[next < readings.size() ? next : readings.size() - 1];
    if (next < readings.size()) ++next;
    return engine::LocalDateTime::FromWallSeconds(value);
}

}  // namespace hexfall
