#pragma once
// The polyline of one shot: start, a point off each wall it reflects from, and the end.

#include <vector>

#include "engine/core/Math.h"

namespace hexfall {

class Bubble;

struct TrajectoryPath {
    /// World coordinates, z = 0; at least two points once computed.
    std::vector<engine::Vec3> points;
    /// The bubbles the shot is predicted to lower (non-owning; bubbles are pooled).
    std::vector<Bubble*> targetBubbles;
};

}  // namespace hexfall
