#pragma once
// A drop shadow under the graphic on the same object: a copy of its shape in the effect colour,
// shifted by the effect distance (canvas units; the default falls one unit right and down). On a
// label it becomes the label's shadow. Effects apply in component order.

#include "engine/core/Component.h"
#include "engine/render/TextStyle.h"

namespace engine::ui {

struct UIMesh;

class Shadow : public Component {
public:
    Color EffectColor() const { return effectColor; }
    void SetEffectColor(Color value) { effectColor = value; }
    Vec2 EffectDistance() const { return effectDistance; }
    void SetEffectDistance(Vec2 value) { effectDistance = value; }
    /// Multiply the effect's opacity by the graphic's own (so the shadow fades with it).
    bool UseGraphicAlpha() const { return useGraphicAlpha; }
    void SetUseGraphicAlpha(bool value) { useGraphicAlpha = value; }

    /// Adds the effect's copies under the mesh's own triangles.
    virtual void ModifyMesh(UIMesh& mesh) const;
    virtual void ModifyText(TextStyle& style) const;

protected:
    /// Appends a copy of `source`, shifted and recoloured.
    void AddCopy(const UIMesh& source, Vec2 offset, UIMesh& out) const;

private:
    Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    Vec2 effectDistance{1.0f, -1.0f};
    bool useGraphicAlpha = true;
};

}  // namespace engine::ui
