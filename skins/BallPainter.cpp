/*
 * Reads ball recipes and paints them pixel by pixel as lit spheres. PaintBall maps each pixel to a
 * unit disc and asks PatternDistance how far that point lies from the accent area. The distance,
 * scaled back to pixels, becomes the blend between base and accent, which is then shaded and
 * highlighted. Pattern helpers share one convention: lengths in ball radii, negative inside the
 * shape.
 */
#include "skins/BallPainter.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "engine/render/PictureGenerator.h"
#include "skins/Theme.h"

namespace hexfall {

namespace {

constexpr float PI = 3.14159265f;

// Serves both directions, name to pattern and pattern to name. A new pattern needs an entry here
// and a larger array size, or ball files cannot name it.
constexpr std::array<std::pair<BallPattern, const char*>, 12> PATTERN_NAMES = {{
    {BallPattern::PLAIN, "plain"},
    {BallPattern::STRIPES, "stripes"},
    {BallPattern::DOTS, "dots"},
    {BallPattern::RING, "ring"},
    {BallPattern::STAR, "star"},
    {BallPattern::CHECKER, "checker"},
    {BallPattern::SWIRL, "swirl"},
    {BallPattern::HALF, "half"},
    {BallPattern::CROSS, "cross"},
    {BallPattern::GEM, "gem"},
    {BallPattern::TARGET, "target"},
    {BallPattern::HEART, "heart"},
}};

// Clamps before the cast, so an overshoot saturates instead of wrapping; 0.5 gives 128.
std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

float Length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

/// Distance to the nearest of evenly spaced lines `period` apart, minus half a band of `width`.
float Bands(float t, float period, float width) {
    // The fraction stays in 0..1 for negative `t` too, and the bands centre on 0.5, not on whole
    // periods. `width` is a share of the period: with period 1 and width 0.5, t = 0.5 gives -0.25
    // (mid-band), t = 0 gives 0.25 and t = -0.25 gives 0 (an edge).
    float f = t / period - std::floor(t / period);
    return (std::fabs(f - 0.5f) - width * 0.5f) * period;
}

// Folds the plane by mirror reflections until a single edge of the star stands for all ten, then
// measures the distance to that segment. `r` is the tip radius and `rf` sets how deep the notches
// go. The sign comes from the side of the edge: at the centre `s` is negative, so the result is
// too.
float Star5(float x, float y, float r, float rf) {
    const float k1x = 0.809016994375f, k1y = -0.587785252292f;
    const float k2x = -k1x, k2y = k1y;
    x = std::fabs(x);
    float d1 = std::max(k1x * x + k1y * y, 0.0f) * 2.0f;
    x -= k1x * d1;
    y -= k1y * d1;
    float d2 = std::max(k2x * x + k2y * y, 0.0f) * 2.0f;
    x -= k2x * d2;
    y -= k2y * d2;
    x = std::fabs(x);
    y -= r;
    const float bax = -k1y * rf, bay = k1x * rf - 1.0f;
    const float h = std::clamp((x * bax + y * bay) / (bax * bax + bay * bay), 0.0f, r);
    const float s = y * bax - x * bay;
    return Length(x - bax * h, y - bay * h) * (s < 0.0f ? -1.0f : 1.0f);
}

float Heart(float x, float y) {
    // Two discs and a square turned by 45 degrees.
    y += 0.15f;
    // The discs sit on the middles of the square's two upper sides: 0.32 * 0.7071 = 0.226, and
    // their radius equals the half side, so the outlines join without a step. The smallest of the
    // three distances is the union.
    const float s = 0.7071f;
    const float rx = (x + y) * s, ry = (y - x) * s;
    const float box = std::max(std::fabs(rx), std::fabs(ry)) - 0.32f;
    const float a = Length(x + 0.226f, y - 0.226f) - 0.32f;
    const float b = Length(x - 0.226f, y - 0.226f) - 0.32f;
    return std::min({box, a, b});
}

/// Signed distance (in ball radii, negative = accent) of the pattern at unit point (x, y),
/// y pointing up.
float PatternDistance(const BallRecipe& r, float x, float y) {
    // Keeps the divisions below from hitting zero for a recipe that was filled in code and never
    // passed FromJson's range check.
    const int n = std::max(1, r.count);
    switch (r.pattern) {
        case BallPattern::PLAIN:
            return 1.0f;
        case BallPattern::STRIPES: {
            const float t = (x + y) * 0.7071f;
            // The diagonal runs from -1 to 1, so `n` stripes fit across the ball: count 3 gives a
            // period of 0.667 with half of it accent.
            return Bands(t, 2.0f / n, 0.5f);
        }
        case BallPattern::DOTS: {
            const float p = 2.0f / n;
            // Position within a grid cell, -0.5..0.5 from its centre; the result is multiplied by
            // `p` to return to ball radii. Count 3 gives dots of radius 0.28 * 0.667 = 0.19.
            const float gx = x / p - std::floor(x / p) - 0.5f;
            const float gy = y / p - std::floor(y / p) - 0.5f;
            return (Length(gx, gy) - 0.28f) * p;
        }
        case BallPattern::RING:
            return std::fabs(Length(x, y) - 0.62f) - 0.13f;
        case BallPattern::STAR:
            return Star5(x, y, 0.78f, 0.45f);
        case BallPattern::CHECKER: {
            const float p = 2.0f / n;
            // A doubled period with half of it filled gives bands exactly one square wide on each
            // axis.
            const float fx = Bands(x, p * 2.0f, 0.5f), fy = Bands(y, p * 2.0f, 0.5f);
            // Accent where exactly one of the two bands holds.
            return (fx < 0.0f) == (fy < 0.0f) ? std::min(std::fabs(fx), std::fabs(fy))
                                              : -std::min(std::fabs(fx), std::fabs(fy));
        }
        case BallPattern::SWIRL: {
            const float rho = Length(x, y);
            const float theta = std::atan2(y, x) / (2.0f * PI);
            // The angle is in turns and jumps by one at the left side. Times a whole `n` the jump
            // is a whole number of periods, so no seam shows: for 3 arms, 1.5 and -1.5 fall on the
            // same fraction. The `rho` term bends the arms.
            return Bands(theta * n + rho * 1.2f, 1.0f, 0.5f) * 0.6f;
        }
        case BallPattern::HALF:
            // The accent fills the lower half, below a wavy line.
            return y + 0.08f * std::sin(x * PI * 2.0f);
        case BallPattern::CROSS:
            return std::min(std::fabs(x), std::fabs(y)) - 0.17f;
        case BallPattern::GEM: {
            const float theta = std::atan2(y, x) / (2.0f * PI) + 0.5f;
            // Gives 2 * `n` accent wedges with plain ones between; count 3 makes six.
            const float sector = Bands(theta * n * 2.0f, 1.0f, 0.5f);
            const float core = Length(x, y) - 0.32f;
            // Inside the core the negated distance is positive, so the centre keeps the base
            // colour.
            return core < 0.0f ? -core : sector * 0.5f;
        }
        case BallPattern::TARGET:
            // The half-period offset puts an accent disc at the centre. Count 2 gives accent up to
            // radius 0.125, then from 0.375 to 0.625, then again at the rim.
            return Bands(Length(x, y) + 0.5f / n, 1.0f / n, 0.5f);
        case BallPattern::HEART:
            return Heart(x, y);
    }
    return 1.0f;
}

}  // namespace

const char* BallPatternName(BallPattern pattern) {
    for (const auto& [p, name] : PATTERN_NAMES)
        if (p == pattern) return name;
    return nullptr;
}

engine::Result<BallRecipe> BallRecipe::FromJson(const nlohmann::json& json) {
    using R = engine::Result<BallRecipe>;
    if (!json.is_object()) return R::Failure("a recipe is a JSON object");
    BallRecipe r;
    const auto pattern = json.find("pattern");
    if (pattern == json.end() || !pattern->is_string()) return R::Failure("needs a \"pattern\"");
    // Compared as a string, not as JSON: a JSON built from each name only to compare it also
    // trips a false -Warray-bounds in GCC 12 at -O3.
    const std::string& patternName = pattern->get_ref<const std::string&>();
    bool known = false;
    for (const auto& [p, name] : PATTERN_NAMES) {
        if (patternName == name) {
            r.pattern = p;
            known = true;
        }
    }
    if (!known) return R::Failure("unknown pattern " + pattern->dump());
    for (auto [key, target] : {std::pair{"base", &r.base}, std::pair{"accent", &r.accent}}) {
        const auto it = json.find(key);
        // Colours are optional and keep their defaults when absent, but one that is present must
        // parse.
        if (it == json.end()) continue;
        engine::Result<engine::Color> c = ParseColor(*it);
        if (!c) return R::Failure(std::string(key) + ": " + c.Error());
        *target = c.Value();
    }
    try {
        // Wrong types throw and become a Failure. A fractional count is cut to an integer before
        // the range check, so 2.9 passes as 2.
        r.shine = json.value("shine", r.shine);
        r.count = json.value("count", r.count);
    } catch (const nlohmann::json::exception& e) {
        return R::Failure(e.what());
    }
    // Negated so that a NaN fails as well.
    if (!(r.shine >= 0.0f && r.shine <= 1.0f)) return R::Failure("shine must lie in 0..1");
    if (r.count < 1 || r.count > 12) return R::Failure("count must lie in 1..12");
    return R::Ok(r);
}

engine::Image PaintBall(const BallRecipe& recipe, int diameter) {
    // The lower limit keeps `radius` above zero. The picture can therefore differ from the size
    // asked for: 4 yields 8 pixels.
    diameter = std::clamp(diameter, 8, 1024);
    engine::Image img(diameter, diameter);
    const float c = diameter * 0.5f;
    // One pixel of margin leaves room for the soft rim; 64 pixels give a radius of 31.
    const float radius = c - 1.0f;
    // Light from the upper left, a little in front; the highlight's half vector.
    const float lx = -0.45f, ly = 0.55f, lz = 0.70f;
    // The viewer looks along z, so the half vector is the light plus (0, 0, 1), scaled to length
    // 1. The highlight peaks where the normal equals it, near (-0.24, 0.30) on the disc.
    const float hl = Length(Length(lx, ly), lz + 1.0f);
    const float hx = lx / hl, hy = ly / hl, hz = (lz + 1.0f) / hl;
    for (int py = 0; py < diameter; ++py) {
        for (int px = 0; px < diameter; ++px) {
            // Samples pixel centres; y is flipped because rows count downwards.
            const float x = (px + 0.5f - c) / radius, y = (c - (py + 0.5f)) / radius;
            const float d2 = x * x + y * y;
            const float cover = engine::PictureGenerator::Coverage((std::sqrt(d2) - 1.0f) * radius);
            if (cover <= 0.0f) continue;
            // Soft rim pixels can lie just outside the unit disc, where the root would be NaN
            // without the max.
            const float nz = std::sqrt(std::max(0.0f, 1.0f - d2));
            const float accent =
                engine::PictureGenerator::Coverage(PatternDistance(recipe, x, y) * radius);
            engine::Color body = engine::Color::Lerp(recipe.base, recipe.accent, accent);
            const float diffuse = std::max(0.0f, x * lx + y * ly + nz * lz);
            float shade = 0.62f + 0.38f * diffuse;
            // Darkens towards the rim by up to a quarter; the sixth power leaves the middle alone,
            // with only about 0.4% lost at half the radius.
            shade *= 1.0f - 0.25f * std::pow(std::min(1.0f, std::sqrt(d2)), 6.0f);
            const float highlight =
                recipe.shine * std::pow(std::max(0.0f, x * hx + y * hy + nz * hz), 40.0f);
            auto channel = [&](float v) {
                // Moves the shaded value towards white by the highlight's share, so it cannot pass
                // 1: 0.56 with highlight 0.5 gives 0.78.
                return Byte(v * shade + (1.0f - v * shade) * highlight);
            };
            // Colour is not multiplied by coverage; only alpha carries the soft edge.
            img.Set(px, py, {channel(body.r), channel(body.g), channel(body.b), Byte(cover)});
        }
    }
    return img;
}

}  // namespace hexfall
