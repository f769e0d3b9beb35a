#pragma once
// The machine's wall clock, in its local time zone and in UTC.

#include "engine/platform/SystemClock.h"

namespace engine {

class LocalSystemClock : public SystemClock {
public:
    LocalDateTime Now() const override;
    LocalDateTime UtcNow() const override;
};

}  // namespace engine
