#pragma once
// Applies an opacity fade to a world object: its sprite's tint and its mesh material's "_Color"
// (the sprite's colour wins when both exist, and is written to both). The current colour is
// read again every frame, so the red, green and blue follow changes made elsewhere and the fade
// runs from this frame's opacity: with `Linear` each frame closes the remaining distance by the
// progress reached.

#include <memory>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "framework/tweens/ColorTargets.h"
#include "framework/tweens/EaseFunction.h"

namespace engine {
class GameObject;
}

namespace Vellum::Tweens {

class AlphaComponent {
public:
    /// Takes the material and sprite parts out of `found`.
    AlphaComponent(EaseFunc easeFunc, engine::GameObject& toAlpha, float destAlpha,
                   ColorTargets& found);
    virtual ~AlphaComponent() = default;
    AlphaComponent(const AlphaComponent&) = delete;
    AlphaComponent& operator=(const AlphaComponent&) = delete;

    /// Sets the opacity eased from the start to the destination by `coef` in [0, 1].
    virtual void SetAlphaCoef(float coef);
    /// Sets `alpha` at once and makes it the destination.
    virtual void SetAlpha(float alpha);
    virtual bool IsValid() const;

    float DestAlpha() const { return destAlpha; }
    float StartAlpha() const { return startAlpha; }

protected:
    /// For the UI applier, which finds its own parts.
    AlphaComponent(EaseFunc easeFunc, engine::GameObject& toAlpha, float destAlpha);

    engine::Handle<engine::GameObject> toAlpha;
    float destAlpha = 0.0f;
    float startAlpha = 0.0f;
    EaseFunc easeFunc = nullptr;

private:
    void Refresh();
    void Write();

    /// The working colour: the current colour with the opacity being set.
    engine::Color matColor;
    std::unique_ptr<ColorTarget> renderer;
    std::unique_ptr<ColorTarget> spriteRenderer;
    bool isValid = false;
};

}  // namespace Vellum::Tweens
