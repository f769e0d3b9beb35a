#pragma once
// A value between 0 and 1 the player sets by dragging along the control, or with the focus on
// it by Left and Right (a pad's D-pad or stick alike) in steps. The control draws through the
// fill image and the knob it is given; a change raises OnValueChanged once per new value.

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"

namespace engine::ui {

class Image;
class RectTransform;

class Slider : public Button {
public:
    float Value() const { return value; }
    /// Clamped to 0..1; raises OnValueChanged when it changes.
    void SetValue(float v);
    /// Sets the value without raising OnValueChanged (to show a stored setting).
    void SetValueWithoutNotify(float v);
    float Step() const { return step; }
    void SetStep(float v) { step = v > 0.0f ? v : 0.1f; }
    /// `fill` shows the value by its fill amount, `knob` moves along this control's width.
    void SetVisuals(Image* fill, RectTransform* knob);

    Event<float> OnValueChanged;

    bool NavigateSideways(int direction) override;
    bool AdjustsSideways() const override { return true; }
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void Update() override;

private:
    void SetFromScreen(Vec2 screenPoint);
    void Show();

    float value = 1.0f;
    float step = 0.1f;
    bool dragging = false;
    Handle<Image> fill;
    Handle<RectTransform> knob;
};

}  // namespace engine::ui
