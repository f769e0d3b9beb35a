/*
 * Answers screen and projection queries from the scene's render system at the moment of each call.
 * Nothing about the screen is stored here, so a new size shows in the next projection. Enabling
 * and disabling the camera registers and unregisters it with that system, which then supplies the
 * main camera; a scene without one gets a fixed portrait size and a search over its cameras.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
Vec2 ScreenOf(const Scene& scene) {
    if (RenderSystem* system = scene.GetSystem<RenderSystem>()) return system->ScreenSize();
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
    if (RenderSystem* system = GetScene().GetSystem<RenderSystem>()) system->RegisterCamera(*this);
}

void Camera::OnDisable() {
    if (RenderSystem* system = GetScene().GetSystem<RenderSystem>())
        system->UnregisterCamera(*this);
}

Camera* Camera::Main(const Scene& scene) {
    if (RenderSystem* system = scene.GetSystem<RenderSystem>()) return system->MainCamera();
    // Remembered only as a fallback: a tagged camera may still come later in the list and wins
    // over it.
    Camera* first = nullptr;
    for (Camera* camera : scene.FindObjectsOfType<Camera>()) {
        if (!camera->IsActiveAndEnabled()) continue;
        if (camera->GetGameObject().CompareTag("MainCamera")) return camera;
        if (!first) first = camera;
    }
    return first;
}

}  // namespace engine
