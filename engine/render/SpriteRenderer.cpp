/*
 * Places one picture in the world from its object's pose. Bounds sends the four corners through
 * the whole matrix, while Draw splits the same matrix into position, rotation and scale for the
 * renderer. Both read the pose afresh on each call and store nothing.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/render/WorldPose.h"

namespace engine {

RectF SpriteRenderer::Bounds() const {
    Affine2 m = render_detail::WorldPose(GetTransform());
    Vec2 corners[4] = {{-pivot.x * size.x, -pivot.y * size.y},
                       {(1.0f - pivot.x) * size.x, -pivot.y * size.y},
                       {(1.0f - pivot.x) * size.x, (1.0f - pivot.y) * size.y},
                       {-pivot.x * size.x, (1.0f - pivot.y) * size.y}};
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (Vec2 c : corners) {
        Vec2 p = m.Apply(c);
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void SpriteRenderer::Draw(RenderContext& context) {
    if (sprite.Empty() || color.a <= 0.0f) return;
    Affine2 pose = render_detail::WorldPose(GetTransform());
    render_detail::PoseParts parts = render_detail::SplitPose(pose);
    SpriteDraw d;
    d.position = {pose.tx, pose.ty};
    d.rotation = parts.rotation;
    d.size = {size.x * parts.scale.x, size.y * std::fabs(parts.scale.y)};
    d.pivot = pivot;
    d.color = color;
    d.flipX = flipX;
    // A negative Y scale becomes a flip, since the size above drops its sign; together with flipY
    // the two cancel. The pivot follows the flip: 0.2 turns into 0.8.
    d.flipY = flipY != (parts.scale.y < 0.0f);
    if (d.flipY) d.pivot.y = 1.0f - d.pivot.y;
    if (d.flipX) d.pivot.x = 1.0f - d.pivot.x;
    d.blend = blend;
    context.renderer.DrawPicture(sprite, d);
}

}  // namespace engine
