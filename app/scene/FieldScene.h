#pragma once
// The play field: the physics layers, the grid with its bubble container and the faint panel
// behind it, and the two side walls with their rails.

namespace engine {
class Animator;
class Scene;
}  // namespace engine

namespace hexfall {

class BubbleGrid;
class SceneAssets;
struct FieldLayout;

struct FieldParts {
    BubbleGrid* grid = nullptr;
    /// The walls' flash when a ball bounces; the session plays them.
    engine::Animator* leftWallAnimator = nullptr;
    engine::Animator* rightWallAnimator = nullptr;
};

/// The field's layers come first, from DefineFieldLayers (app/scenekit/FieldKit.h).
FieldParts BuildField(engine::Scene& scene, SceneAssets& assets, const FieldLayout& layout);

}  // namespace hexfall
