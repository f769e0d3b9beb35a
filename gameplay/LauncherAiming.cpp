// The aiming side of the launcher: the finger's gesture under its two control schemes and their
// limits, the launcher's turn, the live trajectory preview with its outlines, and the screen
// positions the gesture is measured from.

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/UISystem.h"
#include "gameplay/Bomb.h"
#include "gameplay/Bubble.h"
#include "gameplay/GameManager.h"
#include "gameplay/Launcher.h"
#include "gameplay/Trajectory.h"
#include "services/analytics/AnalyticsManager.h"

namespace hexfall {

namespace {

std::string FormatPoint(engine::Vec3 p) {
    return fmt::format("({0:.2f}, {1:.2f}, {2:.2f})", p.x, p.y, p.z);
}

engine::Vec2 ViewSize(const engine::Camera& camera) {
    return {static_cast<float>(camera.PixelWidth()), static_cast<float>(camera.PixelHeight())};
}

bool ContainsBubble(const std::vector<Bubble*>& list, const Bubble* b) {
    return std::find(list.begin(), list.end(), b) != list.end();
}

}  // namespace

bool Launcher::IsPointerOverUI() const {
    const auto* ui = GetScene().GetSystem<engine::ui::UISystem>();
    return ui && ui->IsPointerOverUI();
}

// Judges the gesture by the member angle as well as by p, so angle must be set for the point
// before the call; on release it is the one left by the last held frame. Both minimum distances
// are measured in screen space. With NONE neither half-plane test applies.
bool Launcher::CanLaunch(CONTROL_TYPE type, engine::Vec2 p) const {
    if (engine::Vec2::Distance(p, screenPos) < minCenterDistance) return false;
    if (engine::Vec2::Distance(p, launcherScreenPos) < minLauncherDistance) return false;
    if (angle < -maxAngle || angle > maxAngle) return false;
    if (type == CONTROL_TYPE::DRAG && p.y < screenPos.y) return false;
    if (type == CONTROL_TYPE::SLING && p.y > screenPos.y) return false;
    return true;
}

// Holding picks a scheme and previews the shot; releasing fires or cancels it. The scheme is
// locked by the first accepted point and returns to NONE on release.
void Launcher::HandleInput(engine::InputSystem& input) {
    const engine::Vec2 p = input.PointerPosition();
    if (input.PointerHeld()) {
        if (!mouseDown) {
            if (IsPointerOverUI()) return;
            mouseDown = true;
            mouseStartPos = {p, 0.0f};
            engine::Log::Debug("set mouse start pos {0} launcherScreenPos {1}",
                               FormatPoint(mouseStartPos), FormatPoint({launcherScreenPos, 0.0f}));
            if (!AnalyticsManager::HasStartedShootTime()) AnalyticsManager::StartShootTime();
        }
        // Until a scheme is locked the launcher's height divides the two, afterwards the centre's
        // does. A first touch between the two heights is refused: with the launcher at y 200 and
        // the centre at 500, a touch at 300 becomes a DRAG candidate, and CanLaunch rejects DRAG
        // below 500.
        const float reference =
            controlType == CONTROL_TYPE::NONE ? launcherScreenPos.y : screenPos.y;
        const engine::Vec2 c = screenPos;
        CONTROL_TYPE candidate = CONTROL_TYPE::DRAG;
        if (p.y > reference) {
            // Zero is straight up and positive is left: a point 100 right of the centre and 100
            // above it gives 45 - 90 = -45.
            angle = std::atan2(p.y - c.y, p.x - c.x) * RAD_TO_DEG - 90.0f;
        } else if (p.y < reference) {
            candidate = CONTROL_TYPE::SLING;
            // The vector is reversed, so pulling back aims the opposite way: a point 100 right of
            // the centre and 100 below it gives 135 - 90 = 45, up and to the left.
            angle = std::atan2(c.y - p.y, c.x - p.x) * RAD_TO_DEG - 90.0f;
        }
        if (!CanLaunch(candidate, p)) {
            HideAll();
            SetAimRotation(0.0f);
            return;
        }
        // A finger that crosses the centre's height does not switch schemes in mid-gesture; the
        // guide keeps its last picture until the finger comes back.
        if (controlType != CONTROL_TYPE::NONE && candidate != controlType) return;
        controlType = candidate;
        PreviewAim();
    } else if (input.PointerReleased()) {
        // A release that ends no gesture is ignored over the UI, so tapping a button logs no
        // cancelled shot.
        if (!mouseDown && IsPointerOverUI()) return;
        mouseDown = false;
        const int waves = gameManager->WavesCount();
        // A touch the system took away (a call, a gesture, the focus lost) fires nothing.
        if (input.PointerCanceled() || !CanLaunch(controlType, p)) {
            AnalyticsManager::LogCancelShoot(waves);
            HideAll();
            controlType = CONTROL_TYPE::NONE;
            return;
        }
        FireVolley();
        controlType = CONTROL_TYPE::NONE;
    }
    UpdateNextBombPosition();
}

// Pointer and keys both end here. The angle must be final by now, since the volley reads it again
// for each ball.
void Launcher::FireVolley() {
    const int waves = gameManager->WavesCount();
    if (AnalyticsManager::HasStartedShootTime()) AnalyticsManager::EndShootTime(waves);
    ClearHighlights();
    engine::Log::Debug(" angle {0} ", angle);
    // The volley clears this handle when it ends, so a call made while one is running starts no
    // second volley.
    if (!launchBallsRoutine) launchBallsRoutine = StartRoutine(LaunchBallsRoutine());
    if (trajectory) trajectory->Hide();
    keyAiming = false;
}

// Without a trajectory the launcher still turns, but no path is computed and no bubble is
// outlined.
void Launcher::PreviewAim() {
    SetAimRotation(angle);
    if (!trajectory) return;
    if (bubbleStartTransform)
        trajectory->GetTransform().SetPosition(bubbleStartTransform->Position());
    path = trajectory->UpdateRay(angle, selectedColor);
    // New outlines go on first, then only bubbles that left the path lose theirs, so one that
    // stays targeted does not flicker. The stored list is what ClearHighlights undoes later.
    for (Bubble* b : path.targetBubbles) b->SetOutlineActive(true);
    for (Bubble* b : highlightedBubbles)
        if (!ContainsBubble(path.targetBubbles, b)) b->SetOutlineActive(false);
    highlightedBubbles = path.targetBubbles;
}

void Launcher::SetAimRotation(float z) {
    if (!graphicsContainer) return;
    graphicsContainer->SetLocalEulerAngles({0.0f, 0.0f, z});
    if (nextBomb) nextBomb->GetTransform().SetLocalRotation(graphicsContainer->LocalRotation());
}

void Launcher::HideAll() {
    if (trajectory) trajectory->Hide();
    ClearHighlights();
    UpdateNextBombPosition();
}

void Launcher::ClearHighlights() {
    for (Bubble* b : highlightedBubbles) b->SetOutlineActive(false);
    highlightedBubbles.clear();
}

void Launcher::UpdateScreenPositions() {
    if (!mainCam) mainCam = engine::Camera::Main(GetScene());
    if (!mainCam) {
        engine::Log::Error("Launcher: no main camera to aim with");
        return;
    }
    // Remembered so that FollowView can tell when the positions below have gone stale.
    projectedView = ViewSize(*mainCam);
    if (centerTransform) screenPos = mainCam->WorldToScreenPoint(centerTransform->Position()).XY();
    if (bubbleStartTransform)
        launcherScreenPos = mainCam->WorldToScreenPoint(bubbleStartTransform->Position()).XY();
}

void Launcher::FollowView() {
    // Keyed on the size alone: a screen shake moves the camera, and the gesture must not
    // follow the shake.
    if (!mainCam) return;
    const engine::Vec2 view = ViewSize(*mainCam);
    if (view.x != projectedView.x || view.y != projectedView.y) UpdateScreenPositions();
}

}  // namespace hexfall
