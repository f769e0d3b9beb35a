/*
 * Draws and measures a text label at its object's place in the world. Draw flattens the transform
 * to a 2D pose and splits it into rotation and scale; both methods take their style from
 * ResolvedStyle.
 */
#include "engine/render/WorldText.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldPose.h"

namespace engine {

WorldText::WorldText() : fontMaterial(std::make_unique<Material>("Font Material")) {
    style.fontSize = 0.5f;
    fontMaterial->SetColor(Material::kOutlineColor, engine::Color::Black());
    fontMaterial->SetFloat(Material::kOutlineWidth, 0.0f);
}

// Lengths grow with the scale, while the outline is a share of the scaled font size: size 0.5 at
// scale 2 with outline 0.1 gives size 1 and outline 0.1.
TextStyle WorldText::ResolvedStyle(float scale) const {
    TextStyle s = style;
    s.fontSize = style.fontSize * scale;
    s.maxWidth = style.maxWidth * scale;
    s.shadowOffset = style.shadowOffset * scale;
    float outline = fontMaterial->GetFloat(Material::kOutlineWidth);
    s.outlineWidth = outline > 0.0f ? outline * s.fontSize : 0.0f;
    s.outlineColor = fontMaterial->GetColor(Material::kOutlineColor);
    return s;
}

TextMetrics WorldText::Measure() const {
    RenderSystem* system = GetScene().GetSystem<RenderSystem>();
    Camera* camera = system ? system->MainCamera() : nullptr;
    if (!system || !camera || text.empty()) return {};
    Renderer& renderer = system->GetRenderer();
    // The camera's view is borrowed for measuring and then put back, so the caller's drawing is
    // not disturbed.
    Affine2 saved = renderer.View();
    renderer.SetView(camera->Projection().WorldToScreenMap());
    TextMetrics m = renderer.MeasureText(text, ResolvedStyle(1.0f));
    renderer.SetView(saved);
    return m;
}

void WorldText::Draw(RenderContext& context) {
    if (text.empty() || style.color.a <= 0.0f) return;
    Affine2 pose = render_detail::WorldPose(GetTransform());
    render_detail::PoseParts parts = render_detail::SplitPose(pose);
    float scale = std::fabs(parts.scale.y);
    // Written as a negation so that a NaN scale is skipped along with zero.
    if (!(scale > 0.0f)) return;
    context.renderer.DrawText(text, {pose.tx, pose.ty}, ResolvedStyle(scale), parts.rotation);
}

}  // namespace engine
