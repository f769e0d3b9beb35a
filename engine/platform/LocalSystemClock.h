#pragma once
// The machine's wall clock in its local time zone.

#include "engine/platform/SystemClock.h"

namespace engine {

class LocalSystemClock : public SystemClock {
public:
    LocalDateTime Now() const override;
};

}  // namespace engine
