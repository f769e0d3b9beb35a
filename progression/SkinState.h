#pragma once

#include <cstdint>

namespace hexfall {

/// Ownership state of a theme or ball skin, stored per skin id in the profile as its int32 value.
enum class SKIN_STATE : std::int32_t {
    LOCKED = 0,
    UNLOCKED = 1,
    NEW = 2,  ///< unlocked and not equipped since
};

}  // namespace hexfall
