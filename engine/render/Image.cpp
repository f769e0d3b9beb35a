/*
 * Converts colours to bytes, allocates pixel storage and halves pictures with an average weighted
 * by alpha.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <cmath>

namespace engine {

Rgba8 Rgba8::FromColor(Color c) {
    auto byte = [](float v) { return UnitToByte(v); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

Image::Image(int width, int height, Rgba8 fill)
    : width(std::max(width, 0)), height(std::max(height, 0)) {
    // `this->` picks the clamped members over the parameters of the same name, so a negative size
    // gives an emppicture instead of a huge allocation.
    pixels.assign(static_cast<std::size_t>(this->width) * this->height, fill);
}

Image Image::Downsampled() const {
    if (Empty()) return {};
    Image half((width + 1) / 2, (height + 1) / 2);
    for (int y = 0; y < half.height; ++y) {
        for (int x = 0; x < half.width; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            int count = 0;
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    // At an odd edge the last column or row is read twice: with width 3, x = 1
                    // reads column 2 both times.
                    int sx = std::min(2 * x + dx, width - 1);
                    int sy = std::min(2 * y + dy, height - 1);
                    Rgba8 p = pixels[Index(sx, sy)];
                    // One opaque white pixel beside three transparent black ones gives r = 255 *
                    // 255 / 255 = 255, still white, and alpha 255 / 4 = 63.75, rounded to 64.
                    float w = p.a;
                    r += p.r * w;
                    g += p.g * w;
                    b += p.b * w;
                    a += w;
                    ++count;
                }
            }
            Rgba8 out;
            if (a > 0.0f) {
                out.r = static_cast<std::uint8_t>(std::lround(r / a));
                out.g = static_cast<std::uint8_t>(std::lround(g / a));
                out.b = static_cast<std::uint8_t>(std::lround(b / a));
            } else {
                // Keep the colour of fully transparent areas so filtering never pulls in black.
                Rgba8 p = pixels[Index(std::min(2 * x, width - 1), std::min(2 * y, height - 1))];
                out.r = p.r;
                out.g = p.g;
                out.b = p.b;
            }
            out.a = static_cast<std::uint8_t>(std::lround(a / static_cast<float>(count)));
            half.pixels[half.Index(x, y)] = out;
        }
    }
    return half;
}

}  // namespace engine
