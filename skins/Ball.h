#pragma once
// A ball skin: a large picture for the skins panel and the popups, a small one for the balls in
// flight, the launcher's waiting ball and the multiplier bubbles. Loaded once from
// "Balls/<name>.json", whose recipe the pictures are painted from.

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/Result.h"
#include "engine/render/Picture.h"
#include "skins/BallPainter.h"

namespace hexfall {

class Ball {
public:
    /// Pixel sizes of the two pictures.
    static constexpr int BIG_SIZE = 192;
    static constexpr int SMALL_SIZE = 64;

    std::int32_t id = 0;
    std::string ballName = "NewBall";
    /// The ball can be locked at all.
    bool isLocked = true;
    engine::Picture spriteBig;
    engine::Picture spriteSmall;
    BallRecipe recipe;

    /// Reads a ball file and paints its pictures. `source` names the file in errors.
    static engine::Result<Ball> FromJson(const nlohmann::json& json, std::string_view source);
};

}  // namespace hexfall
