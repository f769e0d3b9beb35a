/*
 * Rebuilds a mesh with four shifted copies beneath it, or for text sets outline fields in the
 * style instead.
 */
#include "engine/ui/Outline.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UIDrawList.h"

namespace engine::ui {

void Outline::ModifyMesh(UIMesh& mesh) const {
    Vec2 d = EffectDistance();
    UIMesh result;
    for (Vec2 offset : {Vec2{d.x, d.y}, Vec2{d.x, -d.y}, Vec2{-d.x, d.y}, Vec2{-d.x, -d.y}})
        AddCopy(mesh, offset, result);
    // Appended last so the original is drawn over its copies.
    result.Append(mesh);
    mesh = std::move(result);
}

void Outline::ModifyText(TextStyle& style) const {
    Vec2 d = EffectDistance();
    style.outlineWidth = std::max(std::fabs(d.x), std::fabs(d.y));
    // Optionally scales by the text's own alpha, so the outline fades with it: 0.5 times 0.5 gives
    // 0.25.
    float alpha = UseGraphicAlpha() ? EffectColor().a * style.color.a : EffectColor().a;
    style.outlineColor = EffectColor().WithAlpha(alpha);
}

}  // namespace engine::ui
