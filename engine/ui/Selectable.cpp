/*
 * Reduces the flags set by pointer callbacks and the canvas groups to one state, and eases the
 * target graphic's tint toward that state's colour. Update() works the state out afresh each time,
 * so the setters just store values. `tint` is the current point of the fade and the start of the
 * next step.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/FrameClock.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIPass.h"

namespace engine::ui {

bool Selectable::IsInteractable() const {
    if (!interactable || IsDestroyed() || !IsActiveAndEnabled()) return false;
    return CanvasGroup::Resolve(GetGameObject()).interactable;
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = target.Get()) return g;
    return detail::Find<Graphic>(GetGameObject(), detail::kGraphic);
}

Selectable::State Selectable::CurrentState() const {
    if (!IsInteractable()) return State::Disabled;
    return IsPressed() ? State::Pressed : State::Normal;
}

Color Selectable::TintFor(State state) const {
    Color c = colors.normal;
    if (state == State::Pressed) c = colors.pressed;
    if (state == State::Disabled) c = colors.disabled;
    float m = colors.colorMultiplier;
    return {c.r * m, c.g * m, c.b * m, c.a * m};
}

void Selectable::Awake() {
    SnapTint();
}

void Selectable::SnapTint() {
    tint = TintFor(CurrentState());
    if (Graphic* g = TargetGraphic()) g->SetStateTint(tint);
}

void Selectable::Update() {
    Color goal = TintFor(CurrentState());
    if (colors.fadeDuration <= 0.0f) {
        tint = goal;
    } else {
        // With a fade of 0.1 s, a 0.025 s frame covers a quarter of what is left, so steps shrink
        // near the goal. A frame as long as the fade arrives at once.
        float t = Clamp01(Clock().UnscaledDeltaTime() / colors.fadeDuration);
        tint = Color::Lerp(tint, goal, t);
        // Ends the approach, which would otherwise keep creeping closer.
        if (Color::Approximately(tint, goal)) tint = goal;
    }
    if (Graphic* g = TargetGraphic()) g->SetStateTint(tint);
}

void Selectable::OnDisable() {
    // A control disabled while held must not come back looking pressed.
    pressed = false;
    pointerInside = false;
}

void Selectable::OnPointerDown(const PointerEvent& event) {
    (void)event;
    if (!IsInteractable()) return;
    pressed = true;
    pointerInside = true;
}

void Selectable::OnPointerUp(const PointerEvent& event) {
    (void)event;
    pressed = false;
}

}  // namespace engine::ui
