/*
 * Turns shape and gradient parameters into cached pictures whose pixels are computed on first
 * read. Each factory method clamps its sizes, builds a text key from the parameters and hands
 * Cached a lambda that captures them by value, since it runs after the method has returned and
 * again after dropped pixels. Shapes evaluate a signed distance at each pixel centre and turn it
 * into alpha through Coverage; gradients interpolate colours and dither them.
 */
#include "engine/render/PictureGenerator.h"

#include <algorithm>
#include <cmath>

#include <fmt/core.h>

#include "engine/render/IconShapes.h"
#include "engine/render/ShapeSdf.h"

namespace engine {

namespace {

using namespace render_detail::sdf;

// Zero and negative sizes become 1, which also keeps the radii and extents used as divisors below
// above zero.
int ClampSize(int size) {
    return std::clamp(size, 1, 4096);
}

/// Pixel centre of (x, y) in a y-up frame centred on the picture.
Vec2 Centred(int x, int y, int width, int height) {
    // The half pixel moves from a pixel's corner to its centre: in a 4×4 picture, pixel (0, 0)
    // maps to (-1.5, 1.5).
    return {static_cast<float>(x) + 0.5f - width * 0.5f,
            height * 0.5f - (static_cast<float>(y) + 0.5f)};
}

/// White picture whose alpha is the coverage of `distance` (pixel units).
template <class Distance>
Image WhiteShape(int width, int height, Distance&& distance) {
    // Colour is white even where alpha is 0, so only alpha varies across the picture.
    Image image(width, height, Rgba8{255, 255, 255, 0});
    for (int y = 0; y < height; ++y) {
        Rgba8* row = image.Row(y);
        for (int x = 0; x < width; ++x) {
            float c = PictureGenerator::Coverage(distance(Centred(x, y, width, height)));
            row[x].a = UnitToByte(c);
        }
    }
    return image;
}

/// The inner band of a shape: `border` 0 keeps the full shape.
float Banded(float d, float border) {
    // Folds the distance about the middle of the band. With border 4, d = 0 and d = -4 both give 0
    // (the two edges), d = -2 gives -2 (inside) and d = -6 gives 2 (the hollow centre).
    return border > 0.0f ? std::fabs(d + border * 0.5f) - border * 0.5f : d;
}

/// Ordered dither of ±half a level, so that wide gentle gradients show no bands.
float Dither(int x, int y) {
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // Entries 0 to 15 become offsets from -0.46875 to 0.46875, balanced around zero so the average
    // colour does not shift; the masks repeat the tile every four pixels.
    return (static_cast<float>(bayer[y & 3][x & 3]) + 0.5f) / 16.0f - 0.5f;
}

// A channel at level 100.3 rounds to 101 on 5 of the 16 tile positions and to 100 on the rest, so
// the area averages close to the true value. A channel exactly on a level keeps it, the offset
// being under half a level. The clamp comes before the narrowing cast, so values outside 0 to 1
// saturate instead of wrapping.
Rgba8 DitheredColor(Color c, int x, int y) {
    float n = Dither(x, y);
    auto byte = [n](float v) {
        return static_cast<std::uint8_t>(std::clamp(std::lround(v * 255.0f + n), 0L, 255L));
    };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

}  // namespace

// A ramp one pixel wide: -0.5 or less gives 1, -0.25 gives 0.75, and 0.5 or more gives 0. Callers
// must therefore pass distances in pixels, not in shape units.
float PictureGenerator::Coverage(float distancePixels) {
    return std::clamp(0.5f - distancePixels, 0.0f, 1.0f);
}

// On a hit the size and `make` are ignored, so the key must hold everything that affects the
// pixels. The key also becomes the picture's name. After ClearCache, handles already given out
// keep their data, while the same request makes a new picture with a new id.
template <class Make>
Picture PictureGenerator::Cached(const std::string& key, int width, int height, Make&& make) {
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    // Drawn when first shown: a run without a screen never draws it.
    Picture picture(width, height, std::forward<Make>(make), key);
    cache.emplace(key, picture);
    return picture;
}

Picture PictureGenerator::Disc(int diameter) {
    diameter = ClampSize(diameter);
    return Cached(fmt::format("disc:{}", diameter), diameter, diameter, [=] {
        float r = diameter * 0.5f;
        return WhiteShape(diameter, diameter, [r](Vec2 p) { return Circle(p, r); });
    });
}

Picture PictureGenerator::Ring(int diameter, float thickness) {
    diameter = ClampSize(diameter);
    // The lower limit stays above 0 because Banded takes 0 to mean a filled shape.
    thickness = std::clamp(thickness, 0.5f, diameter * 0.5f);
    return Cached(fmt::format("ring:{}:{:.2f}", diameter, thickness), diameter, diameter, [=] {
        float r = diameter * 0.5f;
        return WhiteShape(diameter, diameter,
                          [&](Vec2 p) { return Banded(Circle(p, r), thickness); });
    });
}

Picture PictureGenerator::RoundedRect(int width, int height, float radius, float border) {
    width = ClampSize(width);
    height = ClampSize(height);
    // Half the shorter side is the largest radius that fits: a 100×40 rectangle asked for 30 gets
    // 20.
    radius = std::clamp(radius, 0.0f, std::min(width, height) * 0.5f);
    border = std::max(border, 0.0f);
    return Cached(fmt::format("rrect:{}x{}:{:.2f}:{:.2f}", width, height, radius, border), width,
                  height, [=] {
        Vec2 half{width * 0.5f, height * 0.5f};
        return WhiteShape(width, height,
                          [&](Vec2 p) { return Banded(Box(p, half, radius), border); });
    });
}

Picture PictureGenerator::Hexagon(int size, bool pointyTop, float cornerRadius, float border) {
    size = ClampSize(size);
    cornerRadius = std::max(cornerRadius, 0.0f);
    border = std::max(border, 0.0f);
    return Cached(
        fmt::format("hex:{}:{}:{:.2f}:{:.2f}", size, pointyTop ? 'p' : 'f', cornerRadius, border),
        size, size, [=] {
            // Circumradius size/2 so the corners touch the picture's edges.
            float inradius = size * 0.5f * 0.866025404f;
            return WhiteShape(size, size, [&](Vec2 p) {
                // Swapping the axes turns one orientation into the other, so a single distance
                // function serves both.
                if (pointyTop) p = {p.y, p.x};
                // Shrinking the hexagon and then growing it by the same radius rounds the corners
                // but leaves the sides in place: for size 100 and radius 10, the inradius goes
                // from 43.3 to 33.3 and back out by 10.
                float d = render_detail::sdf::Hexagon(p, inradius - cornerRadius) - cornerRadius;
                return Banded(d, border);
            });
        });
}

Picture PictureGenerator::LinearGradient(int width, int height, Color from, Color to,
                                         float angleDegrees) {
    width = ClampSize(width);
    height = ClampSize(height);
    std::string key = fmt::format(
        "lgrad:{}x{}:{:.4f},{:.4f},{:.4f},{:.4f}:{:.4f},{:.4f},{:.4f},{:.4f}:{:.2f}", width, height,
        from.r, from.g, from.b, from.a, to.r, to.g, to.b, to.a, angleDegrees);
    return Cached(key, width, height, [=] {
        Vec2 dir{std::cos(angleDegrees * kDegToRad), std::sin(angleDegrees * kDegToRad)};
        // Half the picture's length measured along the direction, so the gradient spans it from
        // edge to edge or corner to corner: 200×100 gives 100 at 0 degrees and 50 at 90.
        float extent = (std::fabs(dir.x) * width + std::fabs(dir.y) * height) * 0.5f;
        Image image(width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // For a width of 200 at 0 degrees, the leftmost pixel centre is at -99.5 and gives
                // 0.0025; the rightmost gives 0.9975.
                float t = 0.5f + Vec2::Dot(Centred(x, y, width, height), dir) / (2.0f * extent);
                image.Row(y)[x] = DitheredColor(Color::Lerp(from, to, Clamp01(t)), x, y);
            }
        }
        return image;
    });
}

Picture PictureGenerator::RadialGradient(int diameter, Color inner, Color outer) {
    diameter = ClampSize(diameter);
    std::string key =
        fmt::format("rgrad:{}:{:.4f},{:.4f},{:.4f},{:.4f}:{:.4f},{:.4f},{:.4f},{:.4f}", diameter,
                    inner.r, inner.g, inner.b, inner.a, outer.r, outer.g, outer.b, outer.a);
    return Cached(key, diameter, diameter, [=] {
        float r = diameter * 0.5f;
        Image image(diameter, diameter);
        for (int y = 0; y < diameter; ++y) {
            for (int x = 0; x < diameter; ++x) {
                // The corners lie about 1.41 radii from the centre; clamping gives them the outer
                // colour.
                float t = Clamp01(Length(Centred(x, y, diameter, diameter)) / r);
                image.Row(y)[x] = DitheredColor(Color::Lerp(inner, outer, t), x, y);
            }
        }
        return image;
    });
}

Picture PictureGenerator::Glow(int diameter, float core) {
    diameter = ClampSize(diameter);
    // Kept below 1 because 1 - core is a divisor below.
    core = std::clamp(core, 0.0f, 0.95f);
    return Cached(fmt::format("glow:{}:{:.3f}", diameter, core), diameter, diameter, [=] {
        float r = diameter * 0.5f;
        Image image(diameter, diameter, Rgba8{255, 255, 255, 0});
        for (int y = 0; y < diameter; ++y) {
            for (int x = 0; x < diameter; ++x) {
                float t = Length(Centred(x, y, diameter, diameter)) / r;
                // Runs from 0 at the core's edge to 1 at the rim. With core 0.5, a pixel at 0.75
                // of the radius has u = 0.5 and alpha 0.5625.
                float u = Clamp01((t - core) / (1.0f - core));
                // Smooth both at the core and at the rim: (1 - u²)² reaches 0 with zero slope.
                float a = (1.0f - u * u) * (1.0f - u * u);
                image.Row(y)[x].a = UnitToByte(a);
            }
        }
        return image;
    });
}

Picture PictureGenerator::Icon(IconKind kind, int size) {
    size = ClampSize(size);
    return Cached(fmt::format("icon:{}:{}", IconName(kind), size), size, size, [=] {
        // The icon's unit square fills the picture less one pixel of margin per side.
        float scale = std::max(size * 0.5f - 1.0f, 0.5f);
        return WhiteShape(size, size, [&](Vec2 p) {
            // The point goes into icon units and the distance comes back in pixels, as Coverage
            // needs.
            return render_detail::IconDistance(kind, p / scale) * scale;
        });
    });
}

// Each kind needs its own name: Icon builds its cache key from it, so two kinds sharing one would
// share a picture. A value outside the enum falls through the switch to "unknown".
const char* IconName(IconKind kind) {
    switch (kind) {
        case IconKind::Play:
            return "play";
        case IconKind::Pause:
            return "pause";
        case IconKind::Star:
            return "star";
        case IconKind::Check:
            return "check";
        case IconKind::Cross:
            return "cross";
        case IconKind::Arrow:
            return "arrow";
        case IconKind::Speaker:
            return "speaker";
        case IconKind::SoundOn:
            return "sound_on";
        case IconKind::SoundOff:
            return "sound_off";
        case IconKind::Music:
            return "music";
        case IconKind::Gear:
            return "gear";
        case IconKind::Trophy:
            return "trophy";
        case IconKind::Lock:
            return "lock";
        case IconKind::Home:
            return "home";
        case IconKind::Retry:
            return "retry";
        case IconKind::Heart:
            return "heart";
        case IconKind::Plus:
            return "plus";
        case IconKind::Leaderboard:
            return "leaderboard";
        case IconKind::Menu:
            return "menu";
        case IconKind::Grid:
            return "grid";
        case IconKind::Video:
            return "video";
        case IconKind::Palette:
            return "palette";
        case IconKind::TimesTwo:
            return "times_two";
    }
    return "unknown";
}

}  // namespace engine
