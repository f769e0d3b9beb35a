/*
 * Scales a window point to output pixels, shifts it to the content's corner, then flips y.
 */
#include "engine/input/ViewMapping.h"

namespace engine {

Vec2 WindowToGameView(Vec2 p, const Letterbox& box) {
    if (box.windowSize.x <= 0.0f || box.windowSize.y <= 0.0f) return {};
    float sx = box.outputSize.x / box.windowSize.x;
    float sy = box.outputSize.y / box.windowSize.y;
    float x = p.x * sx - box.contentOrigin.x;
    float y = p.y * sy - box.contentOrigin.y;
    // Window 400x300, output 800x600, content origin (0, 50) and size 800x500: point (100, 75)
    // gives (200, 100), then (200, 400).
    return {x, box.contentSize.y - y};
}

}  // namespace engine
