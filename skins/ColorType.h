#pragma once

#include <cstdint>

namespace hexfall {

/// The theme slot a skinnable object follows. NONE keeps the object's own colour.
enum class ColorType : std::int32_t {
    NONE = 0,
    COLOR_BG = 1,
    COLOR_BG_2 = 2,
    COLOR_BALL_1 = 3,
    COLOR_BALL_2 = 4,
    COLOR_BALL_3 = 5,
    COLOR_BALL_4 = 6,
    COLOR_TEXT = 7,
    COLOR_TEXT_SCORE = 8,
    COLOR_UI_BUTTONS = 9,
    COLOR_UI_BG = 10,
    COLOR_ICON = 11,
};

}  // namespace hexfall
