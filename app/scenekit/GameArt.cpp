#include "app/scenekit/GameArt.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Image.h"

namespace hexfall {

namespace {

std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

/// Anti-aliased coverage of a disc of radius r (pixels) at distance d from its centre.
float DiscCoverage(float d, float r) {
    return std::clamp(r - d + 0.5f, 0.0f, 1.0f);
}

}  // namespace

engine::Picture GameArt::Sphere(int diameter) {
    if (auto it = spheres.find(diameter); it != spheres.end()) return it->second;
    engine::Picture made(
        diameter, diameter, [diameter] { return SpherePixels(diameter); }, "sphere");
    return spheres.emplace(diameter, made).first->second;
}

engine::Image GameArt::SpherePixels(int diameter) {
    engine::Image img(diameter, diameter);
    const float r = diameter * 0.5f - 1.0f;
    const float c = diameter * 0.5f;
    // Light from the upper left, a little in front.
    const float lx = -0.45f, ly = -0.55f, lz = 0.70f;
    for (int y = 0; y < diameter; ++y) {
        for (int x = 0; x < diameter; ++x) {
            float dx = (x + 0.5f - c) / r, dy = (y + 0.5f - c) / r;
            float d2 = dx * dx + dy * dy;
            float cover = DiscCoverage(std::sqrt(d2) * r, r);
            if (cover <= 0.0f) continue;
            float nz = std::sqrt(std::max(0.0f, 1.0f - d2));
            float diffuse = std::max(0.0f, dx * lx + dy * ly + nz * lz);
            // Keep the body bright so the tint stays true; darken only towards the rim.
            float shade = 0.62f + 0.38f * diffuse;
            // The distance to the sixth power, as a cube of its square: pow() is most of the cost.
            const float e = std::min(d2, 1.0f);
            float rim = e * e * e;
            shade *= 1.0f - 0.25f * rim;
            // An even middle where the number sits, so one digit tone reads on all of it; the
            // shading shows from there to the rim.
            const float t = std::clamp((std::sqrt(d2) - PLATEAU_START) / PLATEAU_WIDTH, 0.0f, 1.0f);
            shade = PLATEAU_SHADE + (shade - PLATEAU_SHADE) * t * t * (3.0f - 2.0f * t);
            std::uint8_t v = Byte(shade);
            img.Set(x, y, {v, v, v, Byte(cover)});
        }
    }
    return img;
}

engine::Picture GameArt::Shine(int diameter) {
    if (shine) return shine;
    shine = engine::Picture(
        diameter, diameter, [diameter] { return ShinePixels(diameter); }, "shine");
    return shine;
}

engine::Image GameArt::ShinePixels(int diameter) {
    engine::Image img(diameter, diameter);
    const float c = diameter * 0.5f;
    for (int y = 0; y < diameter; ++y) {
        for (int x = 0; x < diameter; ++x) {
            // A soft ellipse, wider than tall.
            float dx = (x + 0.5f - c) / (c * 0.95f), dy = (y + 0.5f - c) / (c * 0.6f);
            float d = std::sqrt(dx * dx + dy * dy);
            float a = std::clamp(1.0f - d, 0.0f, 1.0f);
            img.Set(x, y, {255, 255, 255, Byte(a * a * 0.85f)});
        }
    }
    return img;
}

engine::Picture GameArt::Ring(int diameter, float thickness) {
    return generator.Ring(diameter, thickness);
}

engine::Picture GameArt::WallBar() {
    if (wall) return wall;
    wall = engine::Picture(24, 512, &WallBarPixels, "wall");
    return wall;
}

engine::Image GameArt::WallBarPixels() {
    const int w = 24, h = 512;
    engine::Image img(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float u = (x + 0.5f) / w;
            float glow = std::exp(-std::pow((u - 0.5f) * 3.2f, 2.0f));
            float v = 0.55f + 0.45f * glow;
            img.Set(x, y, {Byte(v), Byte(v), Byte(v), Byte(0.35f + 0.65f * glow)});
        }
    }
    return img;
}

engine::Picture GameArt::LauncherBase() {
    if (base) return base;
    base = generator.RoundedRect(256, 96, 44.0f);
    return base;
}

engine::Picture GameArt::LauncherBarrel() {
    if (barrel) return barrel;
    barrel = engine::Picture(72, 160, &LauncherBarrelPixels, "barrel");
    return barrel;
}

engine::Image GameArt::LauncherBarrelPixels() {
    const int w = 72, h = 160;
    engine::Image img(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // A tapered barrel: narrower at the top (y = 0), rounded tip.
            float t = static_cast<float>(y) / h;
            float half = (0.30f + 0.18f * t) * w;
            float dx = std::fabs(x + 0.5f - w * 0.5f);
            float cover = std::clamp(half - dx + 0.5f, 0.0f, 1.0f);
            float tip = std::clamp((y + 0.5f) - 6.0f + 0.5f, 0.0f, 1.0f);
            float shade = 0.75f + 0.25f * (1.0f - dx / std::max(1.0f, half));
            img.Set(x, y, {Byte(shade), Byte(shade), Byte(shade), Byte(cover * tip)});
        }
    }
    return img;
}

engine::Picture GameArt::Backdrop() {
    if (backdrop) return backdrop;
    backdrop = generator.LinearGradient(8, 256, engine::Color::FromBytes(14, 16, 38),
                                        engine::Color::FromBytes(46, 26, 78), 90.0f);
    return backdrop;
}

engine::Picture GameArt::DangerBand() {
    if (danger) return danger;
    danger = generator.LinearGradient(8, 128, engine::Color(1.0f, 0.2f, 0.25f, 0.55f),
                                      engine::Color(1.0f, 0.2f, 0.25f, 0.0f), 90.0f);
    return danger;
}

}  // namespace hexfall
