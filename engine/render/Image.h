#pragma once
// A picture in memory: rows of 8-bit RGBA pixels with straight (not premultiplied) alpha, top row
// first. Procedural pictures are drawn into it, files load into it, frame captures come out of it.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// `v` clamped to [0, 1] as a byte, rounded half up: the same as lround(v * 255) without the call,
/// which pictures drawn per pixel feel.
inline std::uint8_t UnitToByte(float v) {
    const float x = (v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f) * 255.0f;
    const int whole = static_cast<int>(x);
    return static_cast<std::uint8_t>(whole + (x - static_cast<float>(whole) >= 0.5f ? 1 : 0));
}

struct Rgba8 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr bool operator==(const Rgba8&) const = default;
    static Rgba8 FromColor(Color c);
    Color ToColor() const { return Color::FromBytes(r, g, b, a); }
};

class Image {
public:
    Image() = default;
    Image(int width, int height, Rgba8 fill = {});

    int Width() const { return width; }
    int Height() const { return height; }
    bool Empty() const { return width <= 0 || height <= 0; }
    bool InBounds(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

    /// Pixel (x, y) with y counted from the top row; out of bounds reads transparent black.
    Rgba8 At(int x, int y) const { return InBounds(x, y) ? pixels[Index(x, y)] : Rgba8{}; }
    void Set(int x, int y, Rgba8 p) {
        if (InBounds(x, y)) pixels[Index(x, y)] = p;
    }
    Rgba8* Row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
    const Rgba8* Row(int y) const { return pixels.data() + static_cast<std::size_t>(y) * width; }
    const std::vector<Rgba8>& Pixels() const { return pixels; }
    std::vector<Rgba8>& Pixels() { return pixels; }

    /// Half the size (rounded up, at least 1×1), each pixel the alpha-weighted mean of its 2×2
    /// block so that transparent neighbours do not darken edges.
    Image Downsampled() const;

private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x);
    }

    int width = 0;
    int height = 0;
    std::vector<Rgba8> pixels;
};

}  // namespace engine
