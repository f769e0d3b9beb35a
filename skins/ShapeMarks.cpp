/*
 * Paints the mark shapes as white pictures whose alpha alone carries the form. Distance describes
 * each shape, Paint samples it per pixel, and ShapeMarkPicture hands out entries of one shared
 * array.
 */
#include "skins/ShapeMarks.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/Image.h"
#include "engine/render/PictureGenerator.h"

namespace hexfall {

namespace {

constexpr int SIZE = 96;

// Signed distance, negative inside, with y up and 1 at the picture's edge.
float Distance(MarkShape shape, float x, float y) {
    switch (shape) {
        case MarkShape::CIRCLE:
            return std::sqrt(x * x + y * y) - 0.8f;
        case MarkShape::TRIANGLE: {
            // Equilateral, one tip up, half side `r`, moved down to sit in the middle.
            const float k = std::sqrt(3.0f);
            const float r = 0.72f;
            // The base lands at y = -0.623 and the tip at 0.624, so the height is centred. Taking
            // the absolute x folds the left half onto the right.
            float px = std::fabs(x) - r, py = y + 0.207f + r / k;
            // Points nearer the slanted side are reflected onto the base, so measuring against one
            // segment covers all three sides.
            if (px + k * py > 0.0f) {
                const float nx = (px - k * py) / 2.0f, ny = (-k * px - py) / 2.0f;
                px = nx;
                py = ny;
            }
            px -= std::clamp(px, -2.0f * r, 0.0f);
            return std::sqrt(px * px + py * py) * (py < 0.0f ? 1.0f : -1.0f);
        }
        case MarkShape::SQUARE:
            return std::max(std::fabs(x), std::fabs(y)) - 0.64f;
        case MarkShape::DIAMOND:
            // The factor turns the excess of |x| + |y| into a perpendicular distance, so the edge
            // is as soft as those of the other shapes.
            return (std::fabs(x) + std::fabs(y) - 0.86f) * 0.7071f;
    }
    return 1.0f;
}

engine::Image Paint(MarkShape shape) {
    // Transparent pixels are white too, so filtering at the edges brings in no dark fringe.
    engine::Image img(SIZE, SIZE, engine::Rgba8{255, 255, 255, 0});
    const float half = SIZE * 0.5f;
    for (int py = 0; py < SIZE; ++py) {
        for (int px = 0; px < SIZE; ++px) {
            const float x = (px + 0.5f - half) / half, y = (half - (py + 0.5f)) / half;
            // Filled: a solid shape reads at a glance where a thin outline would not.
            const float d = Distance(shape, x, y);
            // Coverage is given pixels: one unit of distance is 48 of them.
            const float c = engine::PictureGenerator::Coverage(d * half);
            img.Set(px, py, {255, 255, 255, static_cast<std::uint8_t>(std::lround(c * 255.0f))});
        }
    }
    return img;
}

engine::Picture Draw(MarkShape shape) {
    return engine::Picture(SIZE, SIZE, [shape] { return Paint(shape); }, "shape-mark");
}

}  // namespace

engine::Picture ShapeMarkPicture(MarkShape shape) {
    // Built on the first call and kept, so every mark of a shape starts from the same picture.
    static const std::array<engine::Picture, MARK_SHAPE_COUNT> pictures = {
        Draw(MarkShape::CIRCLE), Draw(MarkShape::TRIANGLE), Draw(MarkShape::SQUARE),
        Draw(MarkShape::DIAMOND)};
    // ShapeMark casts a palette index to this enum, so the range is checked; 4 or -1 yields an
    // empty picture.
    const int i = static_cast<int>(shape);
    return i >= 0 && i < MARK_SHAPE_COUNT ? pictures[static_cast<std::size_t>(i)]
                                          : engine::Picture();
}

}  // namespace hexfall
