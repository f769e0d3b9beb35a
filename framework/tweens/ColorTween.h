#pragma once
// Tints an object and its whole subtree to a colour, the same way `AlphaTween` fades one: a
// world applier (sprite, material) or a UI applier (canvas renderer) for the object, and child
// tweens, driven by this one, for every direct child.

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "framework/tweens/ColorComponent.h"
#include "framework/tweens/Tween.h"

namespace Vellum::Tweens {

class ColorTween : public Tween {
public:
    /// With a `duration` of exactly 0 the destination colour is set at once, here.
    ColorTween(EaseFunc easeFunc, engine::GameObject& toTween, engine::Color destColor,
               float duration, float delay = 0.0f);

    engine::Color DestColor() const { return destColor; }
    const ColorComponent& Applier() const { return *colorCmp; }
    const std::vector<std::unique_ptr<ColorTween>>& ChildrenTweens() const {
        return childrenTweens;
    }

protected:
    void DoStart() override {}
    void DoUpdate(float deltaTime) override;

private:
    std::unique_ptr<ColorComponent> colorCmp;
    std::vector<std::unique_ptr<ColorTween>> childrenTweens;
    engine::Color destColor;
};

}  // namespace Vellum::Tweens
