/*
 * Draws the animated button pictures: a gradient badge, a pulsing icon with a soft shadow and,
 * when asked, a round mark with a star. Draw works out the sizes for one frame and returns a
 * picture whose drawing function runs later, when its pixels are needed. DrawAll stores a plain
 * and a marked picture for each frame in the library, under the name Draw gave it. The pulse and
 * the gleam both depend only on the frame's share of the cycle, so the frames form a loop.
 */
#include "app/scene/MoreGamesArt.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/Image.h"
#include "services/moregames/MoreFreeGamesButton.h"

namespace hexfall {

namespace {

constexpr float PI = 3.14159265f;

/// Lays `src` (white shape, tinted) over `dst` with its top-left corner at (x0, y0).
void Over(engine::Image& dst, const engine::Image& src, int x0, int y0, engine::Color tint) {
    // Straight-alpha blending: the tint multiplies the source, and the mixed colour is divided by
    // the new alpha, so a half-transparent edge over an empty pixel keeps its own colour. Pixels
    // outside `dst` are skipped, which lets a caller pass a negative corner.
    for (int y = 0; y < src.Height(); ++y) {
        for (int x = 0; x < src.Width(); ++x) {
            engine::Color s = src.At(x, y).ToColor() * tint;
            if (s.a <= 0.0f || !dst.InBounds(x0 + x, y0 + y)) continue;
            engine::Color d = dst.At(x0 + x, y0 + y).ToColor();
            float a = s.a + d.a * (1.0f - s.a);
            auto mix = [&](float sc, float dc) {
                return a > 0.0f ? (sc * s.a + dc * d.a * (1.0f - s.a)) / a : 0.0f;
            };
            dst.Set(x0 + x, y0 + y,
                    engine::Rgba8::FromColor({mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b), a}));
        }
    }
}

}  // namespace

engine::Picture MoreGamesArt::Draw(engine::PictureGenerator& generator, int frame,
                                   bool notification) {
    // The phase stays below 1, so the last frame does not repeat the first. With ten frames, frame
    // 2 has a sine of 0.95: the icon is 141 wide and the mark 78.
    const float phase = static_cast<float>(frame) / MoreFreeGamesButton::PICTURES_COUNT;
    const int badgeSize = SIZE - 24;
    // The grid of games breathes once per cycle; the mark pulses against it.
    const int iconSize =
        static_cast<int>(std::lround(124.0f + 18.0f * std::sin(2.0f * PI * phase)));
    const int markSize = static_cast<int>(std::lround(88.0f - 10.0f * std::sin(2.0f * PI * phase)));
    const int starSize = markSize * 3 / 5;
    // Handles only: the parts are drawn with the picture, when the button first shows it.
    const engine::Picture badge = generator.RoundedRect(badgeSize, badgeSize, 60.0f);
    const engine::Picture icon = generator.Icon(engine::IconKind::Grid, iconSize);
    engine::Picture halo, mark, star;
    if (notification) {
        halo = generator.Disc(markSize + 12);
        mark = generator.Disc(markSize);
        star = generator.Icon(engine::IconKind::Star, starSize);
    }
    // The library files the picture under this name, so it must match the path and number the
    // button asks for.
    const std::string name =
        std::string(notification ? MoreFreeGamesButton::NOTIFICATION_PICTURE_PATH
                                 : MoreFreeGamesButton::PICTURE_PATH) +
        std::to_string(frame);
    // Everything is captured by value, because the function runs after Draw has returned.
    return engine::Picture(
        SIZE, SIZE,
        [=] {
            const int badgeOffset = (SIZE - badgeSize) / 2;
            const engine::Image& badgeImage = badge.GetImage();
            engine::Image img(SIZE, SIZE);

            // The badge: warm at the bottom left, pink at the top right, with a gleam moving along
            // the same diagonal.
            const engine::Color low = engine::Color::FromBytes(255, 138, 40);
            const engine::Color high = engine::Color::FromBytes(232, 62, 140);
            // The gleam's centre starts at -0.2 while `t` stays between 0 and 1, so at the loop's
            // start it lies off the badge and the wrap does not show.
            const float gleamAt = -0.2f + 1.4f * phase;
            for (int y = 0; y < badgeSize; ++y) {
                for (int x = 0; x < badgeSize; ++x) {
                    float cover = badgeImage.At(x, y).a / 255.0f;
                    if (cover <= 0.0f) continue;
                    float t = (static_cast<float>(x) + static_cast<float>(badgeSize - y)) /
                              (2.0f * badgeSize);
                    engine::Color c = engine::Color::Lerp(low, high, t);
                    float gleam = std::exp(-std::pow((t - gleamAt) / 0.07f, 2.0f)) * 0.45f;
                    c = engine::Color::Lerp(c, engine::Color::White(), gleam);
                    img.Set(badgeOffset + x, badgeOffset + y,
                            engine::Rgba8::FromColor(c.WithAlpha(cover)));
                }
            }

            const int iconOffset = (SIZE - iconSize) / 2;
            // The shadow is the same icon in quarter-strength black, 6 lower; it must go first to
            // lie under the white one.
            Over(img, icon.GetImage(), iconOffset, iconOffset + 6, engine::Color(0, 0, 0, 0.25f));
            Over(img, icon.GetImage(), iconOffset, iconOffset, engine::Color::White());

            if (notification) {
                // A red mark with a star at the top left corner.
                const int markOffset = 44 - markSize / 2;
                // The mark's centre stays at (44, 44) while its size changes. At size 98 its
                // corner is at -5 and the halo's at -11, past the picture's edge, where Over skips
                // the pixels.
                Over(img, halo.GetImage(), markOffset - 6, markOffset - 6, engine::Color::White());
                Over(img, mark.GetImage(), markOffset, markOffset,
                     engine::Color::FromBytes(230, 30, 45));
                Over(img, star.GetImage(), markOffset + (markSize - starSize) / 2,
                     markOffset + (markSize - starSize) / 2, engine::Color::White());
            }
            // The parts are only ever composed into these pictures: their pixels need not stay.
            for (const engine::Picture* part : {&badge, &icon, &halo, &mark, &star})
                part->DropPixels();
            return img;
        },
        name);
}

void MoreGamesArt::DrawAll(engine::PictureGenerator& generator) {
    for (int i = 0; i < MoreFreeGamesButton::PICTURES_COUNT; ++i) {
        for (bool notification : {false, true}) {
            engine::Picture picture = Draw(generator, i, notification);
            pictures.Add(picture.Name(), picture);
        }
    }
}

}  // namespace hexfall
