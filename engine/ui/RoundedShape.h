#pragma once
// Rounded rectangles drawn as meshes in screen pixels, for what the UI draws without a picture:
// the focus ring and the keycaps.

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"

namespace engine::ui {

struct UIMesh;

RectF Grown(const RectF& r, float by);
/// Points around a rounded rectangle, counter-clockwise from the bottom-right corner's arc.
void RoundedOutline(const RectF& r, float radius, std::vector<Vec2>& out);
/// A filled rounded rectangle, as a fan around its centre.
void AddRoundedFill(UIMesh& mesh, const RectF& r, float radius, Color color);

}  // namespace engine::ui
