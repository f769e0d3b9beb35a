/*
 * Turns a mesh and a material into tinted world-space triangles for the renderer. A flag beside
 * the shared material pointer says whether this renderer may change it freely; GetMaterial copies
 * when it may not, while Draw reads the pointer directly and makes no copy. SetMesh accepts a mesh
 * once it passes Valid, and Draw relies on that when it indexes the arrays.
 */
#include "engine/render/MaterialRenderer.h"

#include <fmt/core.h>

#include "engine/core/GameObject.h"
#include "engine/render/RenderLog.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldPose.h"

namespace engine {

MaterialRenderer::MaterialRenderer()
    : material(std::make_shared<Material>("Default")), mesh(Mesh::Quad()) {}

// The flag starts out true, so the constructor's own material is handed out without copying; other
// holders of a shared one keep the old object.
Material& MaterialRenderer::GetMaterial() {
    if (!ownsMaterial) {
        material = std::make_shared<Material>(*material);
        material->SetName(material->Name() + " (Instance)");
        ownsMaterial = true;
    }
    return *material;
}

void MaterialRenderer::SetSharedMaterial(std::shared_ptr<Material> shared) {
    if (!shared) {
        material = std::make_shared<Material>("Default");
        ownsMaterial = true;
        return;
    }
    material = std::move(shared);
    ownsMaterial = false;
}

void MaterialRenderer::SetMesh(Mesh value) {
    if (!value.Valid()) {
        render_detail::LogLine(fmt::format("\"{}\": mesh refused (indices or arrays do not match)",
                                           GetGameObject().Name()));
        return;
    }
    mesh = std::move(value);
}

void MaterialRenderer::Draw(RenderContext& context) {
    if (mesh.indices.empty()) return;
    Color tint = material->Color();
    if (tint.a <= 0.0f) return;
    Affine2 pose = render_detail::WorldPose(GetTransform());
    // Keeps its capacity between frames, so a mesh of steady size needs no new allocation.
    scratch.resize(mesh.positions.size());
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        Color c = mesh.colors.empty() ? Color::White() : mesh.colors[i];
        scratch[i] = {pose.Apply(mesh.positions[i]), c * tint,
                      mesh.uvs.empty() ? Vec2{} : mesh.uvs[i]};
    }
    const Picture& picture = material->MainPicture();
    context.renderer.DrawTriangles(picture.Empty() ? nullptr : &picture, scratch, mesh.indices,
                                   material->Blend());
}

}  // namespace engine
