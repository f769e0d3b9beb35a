#pragma once
// The element's own opacity and tint, applied on top of its graphic's colour when it is drawn.
// They belong to this element alone: fading a panel and its children means setting each of them
// (as the opacity tweens do, element by element), or using a CanvasGroup, whose opacity
// multiplies down the hierarchy.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

class CanvasRenderer : public Component {
public:
    float GetAlpha() const { return alpha; }
    /// Clamped to [0, 1].
    void SetAlpha(float value) { alpha = Clamp01(value); }
    Color GetColor() const { return color; }
    void SetColor(Color value) { color = value; }

private:
    float alpha = 1.0f;
    Color color = Color::White();
};

}  // namespace engine::ui
