#pragma once
// A clock that stands still until a test sets or advances it.

#include <cstdint>

#include "engine/platform/SystemClock.h"

namespace engine {

class FakeSystemClock : public SystemClock {
public:
    FakeSystemClock() = default;
    explicit FakeSystemClock(LocalDateTime now) : now(now) {}

    LocalDateTime Now() const override { return now; }
    void Set(LocalDateTime value) { now = value; }
    void AdvanceSeconds(std::int64_t seconds) { now = now.AddSeconds(seconds); }
    void AdvanceDays(std::int64_t days) { now.date = now.date.AddDays(days); }

private:
    LocalDateTime now{{2024, 1, 1}, 12, 0, 0};
};

}  // namespace engine
