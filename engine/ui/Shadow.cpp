/*
 * Makes a mesh shadow from extra geometry: the shifted, recoloured copy goes first and the
 * original is appended after it, so the original draws on top. Text gets its shadow through style
 * fields instead.
 */
#include "engine/ui/Shadow.h"

#include <cmath>

#include "engine/ui/UIDrawList.h"

namespace engine::ui {

void Shadow::AddCopy(const UIMesh& source, Vec2 offset, UIMesh& out) const {
    // Taken before any vertex is added: with 4 already in `out`, source index 2 becomes 6.
    auto base = static_cast<std::uint32_t>(out.vertices.size());
    for (Vertex v : source.vertices) {
        v.position += offset;
        float alpha = useGraphicAlpha ? effectColor.a * v.color.a : effectColor.a;
        v.color = effectColor.WithAlpha(alpha);
        out.vertices.push_back(v);
    }
    for (std::uint32_t i : source.indices) out.indices.push_back(base + i);
}

void Shadow::ModifyMesh(UIMesh& mesh) const {
    UIMesh result;
    AddCopy(mesh, effectDistance, result);
    result.Append(mesh);
    mesh = std::move(result);
}

void Shadow::ModifyText(TextStyle& style) const {
    style.shadowOffset = effectDistance;
    float alpha = useGraphicAlpha ? effectColor.a * style.color.a : effectColor.a;
    style.shadowColor = effectColor.WithAlpha(alpha);
}

}  // namespace engine::ui
