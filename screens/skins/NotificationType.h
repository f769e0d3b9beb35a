#pragma once

#include <cstdint>

namespace hexfall {

/// The badge of a skins panel item; NEW and EQUIPED also index the item's badge pictures.
enum class NotificationType : std::int32_t {
    NONE = -1,
    NEW = 0,
    EQUIPED = 1,
};

}  // namespace hexfall
