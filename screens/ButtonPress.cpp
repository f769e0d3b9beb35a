/*
 * Moves amount towards 1 while the button is pressed and back towards 0 otherwise, then turns it
 * into a uniform scale.
 */
#include "screens/ButtonPress.h"

#include <algorithm>

#include "engine/core/FrameClock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"

namespace hexfall {

void ButtonPress::Awake() {
    button = GetGameObject().GetComponentInParent<engine::ui::Button>();
}

void ButtonPress::Update() {
    if (!button) return;
    const float target = button->IsPressed() ? 1.0f : 0.0f;
    // A frame of 0.016 s gives a step of 0.2, so a full press takes five frames.
    const float step = Clock().UnscaledDeltaTime() / TIME;
    const float before = amount;
    amount = target > amount ? std::min(target, amount + step) : std::max(target, amount - step);
    if (amount == before) return;
    // Halfway, amount 0.5 gives a scale of 0.97.
    const float scale = 1.0f + (PRESSED_SCALE - 1.0f) * amount;
    GetTransform().SetLocalScale(engine::Vec3::One() * scale);
}

void ButtonPress::OnDisable() {
    amount = 0.0f;
    GetTransform().SetLocalScale(engine::Vec3::One());
}

}  // namespace hexfall
