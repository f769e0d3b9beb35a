#pragma once
// Draws a mesh with a material: the mesh in its object's local space, its vertex colours
// multiplied by the material's "_Color", textured by the material's picture when it has one.
// Materials can be shared between renderers; GetMaterial() gives this renderer its own copy
// first (so changing it recolours only this one), SharedMaterial() does not.

#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderComponent.h"

namespace engine {

class MaterialRenderer : public RenderComponent {
public:
    MaterialRenderer();

    /// This renderer's own material (copied from a shared one on first use).
    Material& GetMaterial();
    const std::shared_ptr<Material>& SharedMaterial() const { return material; }
    /// Null restores a default white material.
    void SetSharedMaterial(std::shared_ptr<Material> shared);

    const Mesh& GetMesh() const { return mesh; }
    /// An invalid mesh (index out of range, arrays of different lengths) is refused and logged.
    void SetMesh(Mesh value);

    void Draw(RenderContext& context) override;

private:
    std::shared_ptr<Material> material;
    bool ownsMaterial = true;
    Mesh mesh;
    std::vector<Vertex> scratch;
};

}  // namespace engine
