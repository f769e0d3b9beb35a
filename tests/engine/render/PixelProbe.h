#pragma once
// Helpers for reading rendered frames the way a player sees them: colours with a tolerance,
// counts of pixels near a colour inside a box.

#include <cmath>
#include <cstdlib>
#include <ostream>

#include "engine/render/Image.h"

namespace engine::test {

inline int ColorDistance(Rgba8 a, Rgba8 b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

/// Pixels in [x0, x1) × [y0, y1) (top-left origin) within `tolerance` of `color` (alpha ignored).
inline int CountNear(const Image& image, int x0, int y0, int x1, int y1, Rgba8 color,
                     int tolerance = 24) {
    int count = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, image.Height()); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, image.Width()); ++x)
            if (ColorDistance(image.At(x, y), color) <= tolerance) ++count;
    return count;
}

}  // namespace engine::test

namespace engine {
inline std::ostream& operator<<(std::ostream& out, Rgba8 p) {
    return out << "rgba(" << int(p.r) << "," << int(p.g) << "," << int(p.b) << "," << int(p.a)
               << ")";
}
}  // namespace engine
