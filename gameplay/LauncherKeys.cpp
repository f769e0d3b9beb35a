// The launcher played without a pointer: the arrows or A and D turn the aim (Shift finely), the
// pad's left stick turns it (the right stick or the shoulders finely), Space, Return or pad A
// fire. The guide and the outlines show exactly as for a drag. While a game is on, the launcher
// holds the play controls, so the screen's focus does not take the same keys.

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UISystem.h"
#include "gameplay/GameManager.h"
#include "gameplay/Launcher.h"
#include "services/analytics/AnalyticsManager.h"

namespace hexfall {

namespace {

// Degrees per second.
constexpr float KEY_TURN_SPEED = 60.0f;
constexpr float FINE_KEY_TURN_SPEED = 12.0f;
constexpr float STICK_TURN_SPEED = 90.0f;
constexpr float FINE_STICK_TURN_SPEED = 15.0f;
/// A stick at rest rarely reads exactly zero.
constexpr float STICK_DEAD_ZONE = 0.2f;

float Stick(float value) {
    const float magnitude = std::fabs(value);
    if (magnitude < STICK_DEAD_ZONE) return 0.0f;
    return std::copysign((magnitude - STICK_DEAD_ZONE) / (1.0f - STICK_DEAD_ZONE), value);
}

}  // namespace

void Launcher::ClaimPlayControls() {
    if (gameManager->State() != GameManager::STATE::PLAYING || paused) return;
    if (auto* ui = GetScene().GetSystem<engine::ui::UISystem>()) ui->Focus().ClaimPlayControls();
}

bool Launcher::HandleKeysAndPad(engine::InputSystem& input) {
    if (input.PointerPressed()) {
        keyAiming = false;  // a finger takes over
        return false;
    }
    using engine::Key;
    using engine::PadAxis;
    using engine::PadButton;
    // Positive turns left, as the angle does.
    float keys = 0.0f;
    if (input.KeyHeld(Key::Left) || input.KeyHeld(Key::A)) keys += 1.0f;
    if (input.KeyHeld(Key::Right) || input.KeyHeld(Key::D)) keys -= 1.0f;
    float turn = keys * (input.KeyHeld(Key::Shift) ? FINE_KEY_TURN_SPEED : KEY_TURN_SPEED);
    turn -= Stick(input.PadAxisValue(PadAxis::LeftX)) * STICK_TURN_SPEED;
    float fine = -Stick(input.PadAxisValue(PadAxis::RightX));
    if (input.PadHeld(PadButton::LeftShoulder)) fine += 1.0f;
    if (input.PadHeld(PadButton::RightShoulder)) fine -= 1.0f;
    turn += std::clamp(fine, -1.0f, 1.0f) * FINE_STICK_TURN_SPEED;

    const bool fire = input.KeyPressed(Key::Space) || input.KeyPressed(Key::Return) ||
                      input.PadPressed(PadButton::A);
    if (turn == 0.0f && !fire) return false;

    if (turn != 0.0f) {
        if (!keyAiming && !AnalyticsManager::HasStartedShootTime())
            AnalyticsManager::StartShootTime();
        keyAiming = true;
        angle = std::clamp(angle + turn * Clock().DeltaTime(), -maxAngle, maxAngle);
        PreviewAim();
    }
    if (fire) {
        angle = std::clamp(angle, -maxAngle, maxAngle);
        SetAimRotation(angle);
        FireVolley();
    }
    return true;
}

}  // namespace hexfall
