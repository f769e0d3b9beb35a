#pragma once
// From window coordinates to the game's view. The window shows the renderer's output (its
// pixels may be denser than window coordinates on high-density screens), and inside it the
// letterboxed content area; pointer positions are pixels of that content area, origin at its
// bottom-left, y up.

#include "engine/core/Math.h"

namespace engine {

struct Letterbox {
    /// Window size in window coordinates.
    Vec2 windowSize;
    /// Output size in pixels.
    Vec2 outputSize;
    /// Content area in output pixels: top-left corner and size.
    Vec2 contentOrigin;
    Vec2 contentSize;
};

/// A window point (top-left origin, y down) in content pixels (bottom-left origin, y up).
/// Points outside the content land outside [0, size); an empty window maps everything to 0.
Vec2 WindowToGameView(Vec2 windowPoint, const Letterbox& box);

}  // namespace engine
