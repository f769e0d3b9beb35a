#pragma once
// Applies a colour tween to a world object: its sprite's tint and its mesh material's "_Color".
// Unlike the opacity applier, the start colour is read once, when the applier is made (the
// sprite's colour wins when both exist).

#include <memory>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "framework/tweens/ColorTargets.h"
#include "framework/tweens/EaseFunction.h"

namespace engine {
class GameObject;
}

namespace Vellum::Tweens {

class ColorComponent {
public:
    /// Takes the material and sprite parts out of `found`.
    ColorComponent(EaseFunc easeFunc, engine::GameObject& toAlpha, engine::Color destColor,
                   ColorTargets& found);
    virtual ~ColorComponent() = default;
    ColorComponent(const ColorComponent&) = delete;
    ColorComponent& operator=(const ColorComponent&) = delete;

    /// Sets each channel eased from the start to the destination by `coef` in [0, 1].
    virtual void SetColorCoef(float coef);
    /// Sets `color` at once and makes it the destination.
    virtual void SetColor(engine::Color color);
    virtual bool IsValid() const;

    engine::Color StartColor() const { return startColor; }
    engine::Color DestColor() const { return destColor; }

protected:
    /// For the UI applier, which finds its own parts.
    ColorComponent(EaseFunc easeFunc, engine::GameObject& toAlpha, engine::Color destColor);

    engine::Color Eased(float coef) const;

    engine::Handle<engine::GameObject> toAlpha;
    engine::Color destColor;
    engine::Color startColor;
    EaseFunc easeFunc = nullptr;

private:
    void Write();

    engine::Color matColor;
    std::unique_ptr<ColorTarget> renderer;
    std::unique_ptr<ColorTarget> spriteRenderer;
};

}  // namespace Vellum::Tweens
