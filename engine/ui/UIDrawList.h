#pragma once
// What the UI system hands to the renderer for one frame: textured triangles and labels in
// drawing order, all already in screen pixels (origin bottom-left, y up). Tests read it to see
// what would be drawn without rendering.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Picture.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/TextStyle.h"

namespace engine::ui {

class Graphic;

/// Triangles in the element's local space, before they are mapped to the screen.
struct UIMesh {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    void AddQuad(RectF rect, RectF uv, Color color);
    /// Appends another mesh; its indices are shifted past the vertices already here.
    void Append(const UIMesh& other);
};

struct UIDrawCommand {
    enum class Kind { Mesh, Text };
    Kind kind = Kind::Mesh;
    /// Element that produced the command; valid only while the frame is drawn.
    const Graphic* source = nullptr;

    // Mesh: screen-space triangles; an empty picture fills with the vertex colours.
    Picture picture;
    UIMesh mesh;
    BlendMode blend = BlendMode::Alpha;

    // Text: the label laid out in `box` (element-local units) and mapped by `toScreen`; the
    // style's lengths are element-local units too.
    std::string text;
    TextStyle style;
    RectF box;
    Affine2 toScreen;
};

class UIDrawList {
public:
    void Clear() { commands.clear(); }
    std::vector<UIDrawCommand>& Commands() { return commands; }
    const std::vector<UIDrawCommand>& Commands() const { return commands; }
    UIDrawCommand& Add() { return commands.emplace_back(); }

private:
    std::vector<UIDrawCommand> commands;
};

}  // namespace engine::ui
