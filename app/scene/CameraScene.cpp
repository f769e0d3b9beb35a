/*
 * Builds the camera as a child of a rig, adds its framing and shake components and hangs the
 * backdrop on it. The returned struct holds plain pointers to objects that live in the scene, for
 * the caller to wire up.
 */
#include "app/scene/CameraScene.h"

#include "app/scene/FieldLayout.h"
#include "app/scenekit/SceneAssets.h"
#include "app/scenekit/SceneKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/BurstShake.h"
#include "gameplay/CameraScaleManager.h"
#include "gameplay/CameraScreenShaker.h"

namespace hexfall {

CameraParts BuildCamera(engine::Scene& scene, SceneAssets& assets, const FieldLayout& layout) {
    // A rig at the origin, so that the shake's offsets are around (0, 0).
    engine::GameObject& rig = scene.CreateObject("CameraRig");
    engine::GameObject& cameraObject =
        Child(scene, rig.GetTransform(), "Main Camera", {0, 0, layout.cameraZ});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    // A palette with no "background" entry yields a null JSON value here, and the dark blue is the
    // fallback colour.
    camera.SetBackgroundColor(
        TuningColor(assets.Tuning("palette").value("background", nlohmann::json()),
                    engine::Color(0.055f, 0.063f, 0.15f)));
    CameraParts parts;
    parts.camera = &cameraObject;
    parts.scale = &cameraObject.AddComponent<CameraScaleManager>();
    parts.scale->sideMargin = layout.viewSideMargin;
    parts.shaker = &cameraObject.AddComponent<CameraScreenShaker>();
    cameraObject.AddComponent<BurstShake>();
    // As a child of the camera it stays fixed in the view during a shake, and its z is relative: a
    // cameraZ of -10 and a backdropZ of 20 would put it at world z 10.
    engine::GameObject& backdrop =
        Child(scene, cameraObject.GetTransform(), "Backdrop", {0, 0, layout.backdropZ});
    AddSprite(backdrop, assets.Art().Backdrop(), layout.screenView, engine::Color::White(),
              Order::BACKDROP)
        .SetBackdrop(true);
    return parts;
}

}  // namespace hexfall
