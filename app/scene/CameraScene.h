#pragma once
// The main camera on its rig, with its framing and shake and the backdrop it carries.

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace hexfall {

class CameraScaleManager;
class CameraScreenShaker;
class SceneAssets;
struct FieldLayout;

struct CameraParts {
    /// What follows the view (backdrop, vignette) is made a child of it.
    engine::GameObject* camera = nullptr;
    CameraScaleManager* scale = nullptr;
    CameraScreenShaker* shaker = nullptr;
};

CameraParts BuildCamera(engine::Scene& scene, SceneAssets& assets, const FieldLayout& layout);

}  // namespace hexfall
