#include "engine/ui/UIDrawList.h"

namespace engine::ui {

void UIMesh::AddQuad(RectF r, RectF uv, Color color) {
    auto base = static_cast<std::uint32_t>(vertices.size());
    // uv.y is the top row of the picture (v grows downward), matching the vertex convention.
    vertices.push_back({{r.x, r.y}, color, {uv.x, uv.y + uv.height}});
    vertices.push_back({{r.x, r.Top()}, color, {uv.x, uv.y}});
    vertices.push_back({{r.Right(), r.Top()}, color, {uv.x + uv.width, uv.y}});
    vertices.push_back({{r.Right(), r.y}, color, {uv.x + uv.width, uv.y + uv.height}});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
}

void UIMesh::Append(const UIMesh& other) {
    auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (std::uint32_t i : other.indices) indices.push_back(base + i);
}

}  // namespace engine::ui
