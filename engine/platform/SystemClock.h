#pragma once
// The calendar date and time of the device, local and in UTC. Only the daily streak and the
// daily challenge read it; everything else runs on frame time. LocalSystemClock reads the machine's
// clock; FakeSystemClock is set by tests.

#include "engine/platform/Date.h"

namespace engine {

class SystemClock {
public:
    virtual ~SystemClock() = default;
    virtual LocalDateTime Now() const = 0;
    /// The same moment in UTC: the daily challenge changes at midnight UTC for every player.
    /// A clock without a time zone (a test's) gives its one time.
    virtual LocalDateTime UtcNow() const { return Now(); }
    Date Today() const { return Now().date; }
};

}  // namespace engine
