#pragma once
// Module-private: the icon outlines as distance fields over [-1, 1]² with y up.

#include "engine/core/Math.h"
#include "engine/render/PictureGenerator.h"

namespace engine::render_detail {

/// Signed distance to the icon at `p`, in the icon's normalised units.
float IconDistance(IconKind kind, Vec2 p);

}  // namespace engine::render_detail
