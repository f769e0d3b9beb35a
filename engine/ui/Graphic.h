#pragma once
// Base of the UI elements that draw something (images, labels). A graphic draws with its colour
// times the tint of its selectable state, times its canvas renderer's colour and opacity, times
// the opacity of the canvas groups above it. It is what the pointer hits: a raycast target that
// is drawn (active, enabled, under an active canvas) blocks everything drawn below it.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/ui/LayoutSource.h"
#include "engine/ui/UIDrawList.h"

namespace engine::ui {

class RectTransform;
class UISystem;

class Graphic : public Component, public LayoutSource {
public:
    Color GetColor() const { return color; }
    void SetColor(Color value) { color = value; }
    /// Keeps red, green and blue; clamped to [0, 1].
    void SetAlpha(float alpha) { color.a = Clamp01(alpha); }
    bool RaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool value) { raycastTarget = value; }

    /// Set by a selectable that uses this graphic to show its state.
    Color StateTint() const { return stateTint; }
    void SetStateTint(Color value) { stateTint = value; }

    RectTransform* GetRectTransform() const;
    /// Colour as drawn: own colour × state tint × canvas renderer × canvas group opacity.
    Color DrawColor() const;
    /// Whether a screen point hits this graphic's rectangle (the raycast flag is not checked).
    virtual bool HitTest(Vec2 screenPoint) const;

    /// Appends what it draws. `toScreen` maps the element's local space to screen pixels.
    virtual void Draw(UIDrawList& list, const Affine2& toScreen) const = 0;

    float PreferredSize(int axis) const override {
        (void)axis;
        return 0.0f;
    }

protected:
    /// The scene's UI system, or null.
    UISystem* System() const;

private:
    friend class UISystem;
    /// Opacity of the canvas groups above, as the current pass found it.
    mutable float passGroupAlpha = 1.0f;
    mutable std::uint64_t passGroupStamp = 0;

    Color color = Color::White();
    Color stateTint = Color::White();
    bool raycastTarget = true;
};

}  // namespace engine::ui
