#pragma once
// Procedural pictures drawn on the CPU from signed distance fields, so every edge is
// anti-aliased at the size it is made for. Shapes are white (a sprite's colour tints them);
// gradients carry their own colours. Every picture is cached by its parameters, so asking twice
// returns the same picture, and drawn the first time it is shown.

#include <string>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/render/Image.h"
#include "engine/render/Picture.h"

namespace engine {

enum class IconKind {
    Play,
    Pause,
    Star,
    Check,
    Cross,
    Arrow,  ///< points right; rotate the sprite for other directions
    Speaker,
    SoundOn,
    SoundOff,
    Music,
    Gear,
    Trophy,
    Lock,
    Home,
    Retry,
    Heart,
    Plus,
    Leaderboard,
    Menu,
    Grid,
    Video,
    Palette,
    TimesTwo,  ///< "×2": the booster that doubles a volley
};

/// Stable lower-case name of an icon ("sound_on"), used in cache keys and logs.
const char* IconName(IconKind kind);

class PictureGenerator {
public:
    /// Sizes are in pixels of the picture; lengths (thickness, radius, border) too.
    Picture Disc(int diameter);
    Picture Ring(int diameter, float thickness);
    /// `border` 0 fills the shape; otherwise only a band of that width inside the edge.
    Picture RoundedRect(int width, int height, float radius, float border = 0.0f);
    /// Regular hexagon touching the picture's edges; pointy top or flat top.
    Picture Hexagon(int size, bool pointyTop = true, float cornerRadius = 0.0f,
                    float border = 0.0f);
    /// `from` at the start of the direction `angleDegrees` (90: bottom to top), `to` at its end.
    Picture LinearGradient(int width, int height, Color from, Color to, float angleDegrees = 90.0f);
    /// `inner` at the centre to `outer` at the rim of the inscribed circle and beyond.
    Picture RadialGradient(int diameter, Color inner, Color outer);
    /// Soft white light: opaque inside `core` (share of the radius), fading to nothing at the rim.
    Picture Glow(int diameter, float core = 0.0f);
    /// A white icon inside a square picture, with a small margin.
    Picture Icon(IconKind kind, int size);

    std::size_t CachedCount() const { return cache.size(); }
    void ClearCache() { cache.clear(); }

    /// Coverage of a signed distance in pixels: 1 well inside, 0 well outside, 0.5 on the edge.
    static float Coverage(float distancePixels);

private:
    template <class Make>
    Picture Cached(const std::string& key, int width, int height, Make&& make);

    std::unordered_map<std::string, Picture> cache;
};

}  // namespace engine
