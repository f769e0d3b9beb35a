#pragma once
// A theme: eleven named colours that paint the backgrounds, texts, buttons, icons and the four
// bubble colours. Loaded once from "Themes/<name>.json" and never changed while the game runs.

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/platform/Result.h"
#include "skins/ColorType.h"

namespace hexfall {

class Theme {
public:
    static constexpr int COLOR_COUNT = 11;

    std::int32_t id = 0;
    std::string themeName = "ThemeName";
    /// Authoring note naming the achievement that unlocks it; the game does not read it.
    std::string achievement = "none";
    /// The theme can be locked at all.
    bool isLocked = true;
    /// Slots COLOR_BG .. COLOR_ICON in ColorType order (index = value - 1).
    std::array<engine::Color, COLOR_COUNT> colors = MakeWhite();
    /// Every bubble and ball carries a shape mark by colour (circle, triangle, square, diamond),
    /// so colour is never the only cue. Off unless the theme's file turns it on.
    bool shapeMarks = false;

    /// The colour of a slot; NONE (or any other value) gives opaque white.
    engine::Color Get(ColorType slot) const;
    /// COLOR_BALL_1 .. COLOR_BALL_4: the grid's bubble colours.
    std::array<engine::Color, 4> BallColors() const;

    /// The slot's name as written in theme files ("COLOR_BG"); "NONE" for NONE.
    static const char* SlotName(ColorType slot);
    /// Reads a theme file; every slot must be given. `source` names the file in errors.
    static engine::Result<Theme> FromJson(const nlohmann::json& json, std::string_view source);

private:
    static std::array<engine::Color, COLOR_COUNT> MakeWhite();
};

/// "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] with components in 0..1.
engine::Result<engine::Color> ParseColor(const nlohmann::json& value);

}  // namespace hexfall
