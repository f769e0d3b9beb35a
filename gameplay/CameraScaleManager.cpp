/*
 * Works out two orthographic sizes, one that fits the grid's height and one that fits its width,
 * and gives the main camera the larger. Start has to find the camera and fill res before
 * UpdateCamSize, which reads both. The reference size takes the same path through GetOrthoSize.
 */
#include "gameplay/CameraScaleManager.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "framework/ioc/RequiredLinks.h"
#include "gameplay/BubbleGrid.h"

namespace hexfall {

void CameraScaleManager::DeclareDependencies(Vellum::IOC::SlotList<CameraScaleManager>& slots) {
    slots.Property(&CameraScaleManager::SetBubbleGrid);
}

float CameraScaleManager::OrthoSizeFor(float gridWidth, float gridHeight, float width,
                                       float height) {
    // An orthographic size is half the visible height, hence the 0.5: a grid 10 units high gives
    // (10 + 3) * 0.5 = 6.5.
    float heightFit = (gridHeight + gridHeight * CAM_REZ) * 0.5f;
    // A degenerate screen keeps the height rule rather than dividing by zero.
    if (width <= 0.0f) return heightFit;
    // A width of 9 on 1080 x 1920 needs 4.5 * 1920 / 1080 = 8, so there it wins over a height fit
    // of 6.5.
    float widthFit = gridWidth * 0.5f * height / width;
    return std::max(heightFit, widthFit);
}

float CameraScaleManager::GetOrthoSize(float width, float height) const {
    // Without a grid the camera's present size comes back, so UpdateCamSize leaves the view as it
    // is.
    if (!bubbleGrid) return cam ? cam->OrthographicSize() : 0.0f;
    return OrthoSizeFor(bubbleGrid->OuterWidth() + 2.0f * sideMargin, bubbleGrid->Height(), width,
                        height);
}

void CameraScaleManager::UpdateCamSize() {
    if (!cam) return;
    cam->SetOrthographicSize(
        GetOrthoSize(static_cast<float>(res.width), static_cast<float>(res.height)));
}

void CameraScaleManager::Start() {
    cam = engine::Camera::Main(GetScene());
    if (!cam) {
        engine::Log::Error("CameraScaleManager: the scene has no main camera");
        return;
    }
    if (!Vellum::IOC::RequireLinks(*this, {{"BubbleGrid", bubbleGrid}})) return;
    res = {cam->PixelWidth(), cam->PixelHeight(), 0};
    defaultOrthoSize = GetOrthoSize(1080.0f, 1920.0f);
    UpdateCamSize();
}

}  // namespace hexfall
