/*
 * Keeps a line's points and, when drawn, flattens them to 2D and hands them to the renderer as one
 * stroked polyline. `scratch` is refilled on each draw and is a member so its memory is reused.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldPose.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) {
    count = std::max(count, 0);
    // Copied before the resize, which may move the storage. Growing {a, b} to four gives {a, b, b,
    // b}.
    Vec3 fill = positions.empty() ? Vec3{} : positions.back();
    positions.resize(static_cast<std::size_t>(count), fill);
}

void LineRenderer::SetPosition(int index, Vec3 point) {
    if (index >= 0 && index < PositionCount()) positions[static_cast<std::size_t>(index)] = point;
}

Vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < PositionCount() ? positions[static_cast<std::size_t>(index)]
                                                 : Vec3{};
}

void LineRenderer::Draw(RenderContext& context) {
    if (positions.size() < 2) return;
    scratch.clear();
    if (worldSpace) {
        for (const Vec3& p : positions) scratch.push_back(p.XY());
    } else {
        // The pose is applied to the points only; widths are passed on as set, whatever the
        // object's scale.
        Affine2 pose = render_detail::WorldPose(GetTransform());
        for (const Vec3& p : positions) scratch.push_back(pose.Apply(p.XY()));
    }
    StrokeStyle style;
    style.startWidth = startWidth;
    style.endWidth = endWidth;
    style.startColor = startColor;
    style.endColor = endColor;
    style.loop = loop;
    context.renderer.DrawPolyline(scratch, style);
}

}  // namespace engine
