#pragma once
// Ball skins are drawn at start-up from a small recipe: a base and an accent colour, a pattern,
// a count for the patterns that repeat, and the strength of the shine. The sphere is lit from
// the upper left like the bubbles. Pictures come out light, since the game tints the balls in
// flight with the volley's colour and the panel tints the icons with the theme.

#include <nlohmann/json_fwd.hpp>

#include <string>

#include "engine/core/Math.h"
#include "engine/platform/Result.h"
#include "engine/render/Image.h"

namespace hexfall {

enum class BallPattern {
    PLAIN,
    STRIPES,
    DOTS,
    RING,
    STAR,
    CHECKER,
    SWIRL,
    HALF,
    CROSS,
    GEM,
    TARGET,
    HEART,
};

struct BallRecipe {
    BallPattern pattern = BallPattern::PLAIN;
    engine::Color base = engine::Color::White();
    engine::Color accent{0.7f, 0.7f, 0.7f, 1.0f};
    /// 0 (matte) .. 1 (a bright highlight).
    float shine = 0.6f;
    /// Bands, dots, rings or arms, for the patterns that repeat.
    int count = 3;

    /// {"pattern": "stripes", "base": "#FFFFFF", "accent": "#9AA0B4", "shine": 0.6, "count": 3}
    static engine::Result<BallRecipe> FromJson(const nlohmann::json& json);
};

/// Lower-case name used in ball files ("stripes"); null for an unknown value.
const char* BallPatternName(BallPattern pattern);

/// A `diameter`-pixel square picture of the ball on a transparent background.
engine::Image PaintBall(const BallRecipe& recipe, int diameter);

}  // namespace hexfall
