/*
 * Reads the system time and converts it to calendar fields, in local time or UTC; a failed
 * conversion gives a default LocalDateTime.
 */
#include "engine/platform/LocalSystemClock.h"

#include <ctime>

namespace engine {

namespace {

// tm counts years from 1900 and months from 0, so 126 and 0 become 2026 and 1. A leap second of 60
// becomes 59.
LocalDateTime FromTm(const std::tm& t) {
    return {{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday},
            t.tm_hour,
            t.tm_min,
            t.tm_sec > 59 ? 59 : t.tm_sec};
}

}  // namespace

LocalDateTime LocalSystemClock::Now() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!::localtime_r(&now, &local)) return {};
    return FromTm(local);
}

LocalDateTime LocalSystemClock::UtcNow() const {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    if (!::gmtime_r(&now, &utc)) return {};
    return FromTm(utc);
}

}  // namespace engine
