#pragma once
// The local calendar date and time of the device. Only the daily streak reads it; everything
// else runs on frame time. LocalSystemClock reads the machine's clock; FakeSystemClock is set
// by tests.

#include "engine/platform/Date.h"

namespace engine {

class SystemClock {
public:
    virtual ~SystemClock() = default;
    virtual LocalDateTime Now() const = 0;
    Date Today() const { return Now().date; }
};

}  // namespace engine
