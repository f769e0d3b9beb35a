/*
 * Reads the system time and breaks it into local calendar fields; if the conversion fails, the
 * caller gets a default-constructed LocalDateTime.
 */
#include "engine/platform/LocalSystemClock.h"

#include <ctime>

namespace engine {

LocalDateTime LocalSystemClock::Now() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!::localtime_r(&now, &local)) return {};
    // tm counts years from 1900 and months from 0, so 125 and 0 become 2025 and 1. A leap second
    // (60) is reported as 59.
    return {{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday},
            local.tm_hour,
            local.tm_min,
            local.tm_sec > 59 ? 59 : local.tm_sec};
}

}  // namespace engine
