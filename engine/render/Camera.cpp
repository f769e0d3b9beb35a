/*
 * Answers which camera is a scene's main one and supplies its projection, with or without a render
 * system. Enabling a camera enters it in a per-scene list and, if there is one, in the render
 * system; disabling takes it out of both. Main asks the render system first and falls back to the
 * list. Screen sizes come from the render system as well, or from a fixed portrait size.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
// The enabled cameras of each scene, so that finding the main one without a renderer is no
// search of the whole scene.
std::unordered_map<const Scene*, std::vector<Camera*>>& EnabledCameras() {
    static std::unordered_map<const Scene*, std::vector<Camera*>> cameras;
    return cameras;
}

Vec2 ScreenOf(const Scene& scene) {
    if (RenderSystem* system = scene.GetSystem<RenderSystem>()) return system->ScreenSize();
    // Without a render system Aspect gives 1080 / 1920 = 0.5625.
    return {1080.0f, 1920.0f};
}
}  // namespace

float Camera::Aspect() const {
    Vec2 s = ScreenOf(GetScene());
    return s.y > 0.0f ? s.x / s.y : 1.0f;
}

int Camera::PixelWidth() const {
    return static_cast<int>(std::lround(ScreenOf(GetScene()).x));
}

int Camera::PixelHeight() const {
    return static_cast<int>(std::lround(ScreenOf(GetScene()).y));
}

// Built afresh on each call, so a kept copy does not follow later moves of the object or changes
// of screen size.
CameraProjection Camera::Projection() const {
    CameraProjection p;
    p.position = GetTransform().Position();
    p.orthographicSize = orthographicSize;
    Vec2 s = ScreenOf(GetScene());
    p.screenWidth = s.x;
    p.screenHeight = s.y;
    p.background = background;
    return p;
}

void Camera::OnEnable() {
    std::vector<Camera*>& enabled = EnabledCameras()[&GetScene()];
    // The search keeps a repeated enable from listing the camera twice.
    if (std::find(enabled.begin(), enabled.end(), this) == enabled.end()) enabled.push_back(this);
    if (RenderSystem* system = GetScene().GetSystem<RenderSystem>()) system->RegisterCamera(*this);
}

void Camera::OnDisable() {
    auto found = EnabledCameras().find(&GetScene());
    if (found != EnabledCameras().end()) {
        std::vector<Camera*>& enabled = found->second;
        enabled.erase(std::remove(enabled.begin(), enabled.end(), this), enabled.end());
        // Dropping the empty entry keeps the map from holding the address of a scene that has no
        // enabled cameras.
        if (enabled.empty()) EnabledCameras().erase(found);
    }
    if (RenderSystem* system = GetScene().GetSystem<RenderSystem>())
        system->UnregisterCamera(*this);
}

Camera* Camera::Main(const Scene& scene) {
    if (RenderSystem* system = scene.GetSystem<RenderSystem>()) return system->MainCamera();
    auto found = EnabledCameras().find(&scene);
    if (found == EnabledCameras().end()) return nullptr;
    Camera* first = nullptr;
    for (Camera* camera : found->second) {
        if (!camera->IsActiveAndEnabled()) continue;
        if (camera->GetGameObject().CompareTag("MainCamera")) return camera;
        // Remembered only as the fallback: the loop goes on, since a tagged camera later in the
        // list wins over it.
        if (!first) first = camera;
    }
    return first;
}

}  // namespace engine
