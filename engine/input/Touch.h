#pragma once
// One finger on the screen (or the left mouse button, which is touch 0 on a desktop) as seen in
// the current frame.

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase {
    /// Put down this frame.
    Began,
    /// Down, and it moved since the previous frame.
    Moved,
    /// Down, and it did not move.
    Stationary,
    /// Lifted this frame; gone next frame.
    Ended,
    /// Taken away by the system (focus lost); gone next frame.
    Canceled
};

struct Touch {
    /// Small id, stable while the finger stays down; the lowest free id is reused.
    int fingerId = 0;
    /// Game-view pixels, origin at the bottom-left, y up.
    Vec2 position;
    /// Movement since the previous frame, pixels.
    Vec2 deltaPosition;
    /// Where the finger went down.
    Vec2 startPosition;
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
