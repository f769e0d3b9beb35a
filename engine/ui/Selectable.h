#pragma once
// Base of the controls the player presses (buttons, input fields): the interactable flag and
// the tint of the target graphic for the normal, pressed and disabled states, eased over a short
// fade. A selectable counts as interactable only when its own flag is set, it is active and
// enabled, and no canvas group above it turns interaction off.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace engine::ui {

struct ColorBlock {
    Color normal = Color::White();
    Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    /// Seconds of unscaled time to ease from one tint to the next; 0 switches at once.
    float fadeDuration = 0.1f;
};

class Selectable : public Component, public PointerHandler {
public:
    enum class State { Normal, Pressed, Disabled };

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }
    /// Own flag, active and enabled, and allowed by the canvas groups above.
    bool IsInteractable() const;

    /// The graphic tinted by the state; by default the first graphic on this object.
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic) { target = graphic; }
    const ColorBlock& Colors() const { return colors; }
    void SetColors(const ColorBlock& value) { colors = value; }

    State CurrentState() const;
    bool IsPressed() const { return pressed && pointerInside; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerInside(bool inside) override { pointerInside = inside; }

protected:
    /// Applies the state's tint now, skipping the fade.
    void SnapTint();

private:
    Color TintFor(State state) const;

    bool interactable = true;
    bool pressed = false;
    bool pointerInside = false;
    Handle<Graphic> target;
    ColorBlock colors;
    Color tint = Color::White();
};

}  // namespace engine::ui
