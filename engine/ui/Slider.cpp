/*
 * Keeps a value in 0..1 and shows it through the fill and the knob. Dragging and sideways steps go
 * through SetValue, which clamps, redraws and raises the event.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Slider::SetValue(float v) {
    const float before = value;
    SetValueWithoutNotify(v);
    // Compared after clamping, so pushing past an end raises nothing.
    if (value != before) OnValueChanged.Raise(value);
}

void Slider::SetValueWithoutNotify(float v) {
    // NaN and both infinities become 0; clamping alone would let NaN through.
    value = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
    Show();
}

void Slider::SetVisuals(Image* fillImage, RectTransform* knobRect) {
    fill = fillImage;
    knob = knobRect;
    Show();
}

void Slider::Show() {
    if (Image* f = fill.GetLive()) f->SetFillAmount(value);
    RectTransform* k = knob.GetLive();
    const auto* own = GetGameObject().GetComponent<RectTransform>();
    if (k && own) {
        const float width = own->Size().x;
        // Measured from the middle: 0.75 on a control 200 wide puts the knob at 50.
        k->SetAnchoredPosition({(value - 0.5f) * width, k->AnchoredPosition().y});
    }
}

bool Slider::NavigateSideways(int direction) {
    if (!IsInteractable() || direction == 0) return false;
    // Whole steps, so ten presses from the top always reach zero exactly.
    const float steps = std::round(value / step) + static_cast<float>(direction > 0 ? 1 : -1);
    // An off-step value snaps first: 0.34 with step 0.1 rounds to 3 steps, and Right gives 0.4.
    SetValue(steps * step);
    return true;
}

void Slider::OnPointerDown(const PointerEvent& event) {
    Button::OnPointerDown(event);
    if (!IsInteractable()) return;
    dragging = true;
    SetFromScreen(event.position);
}

void Slider::OnPointerUp(const PointerEvent& event) {
    Button::OnPointerUp(event);
    if (dragging) SetFromScreen(event.position);
    dragging = false;
}

void Slider::Update() {
    Button::Update();
    if (!dragging) return;
    // Pointer handlers are told of presses and releases but not of moves, so a drag polls the
    // position here.
    if (const auto* input = GetScene().GetSystem<InputSystem>(); input && input->PointerHeld())
        SetFromScreen(input->PointerPosition());
}

void Slider::SetFromScreen(Vec2 screenPoint) {
    const auto* own = GetGameObject().GetComponent<RectTransform>();
    if (!own) return;
    const auto corners = own->WorldCorners();
    const float left = std::min(corners[0].x, corners[2].x);
    const float right = std::max(corners[0].x, corners[2].x);
    // Under a pixel of width the division below would be meaningless, so the value stays.
    if (right - left < 1.0f) return;
    SetValue((screenPoint.x - left) / (right - left));
}

}  // namespace engine::ui
