#pragma once
// Fades an object and its whole subtree to an opacity. The object gets a world applier (sprite,
// material) or, failing that, a UI applier (canvas renderer, graphic); every direct child gets a
// child tween of its own, built when this one is made, which this tween drives itself (child
// tweens are never registered with the runner, and only this tween's events matter to callers).

#include <memory>
#include <vector>

#include "framework/tweens/AlphaComponent.h"
#include "framework/tweens/Tween.h"

namespace Vellum::Tweens {

class AlphaTween : public Tween {
public:
    /// With a `duration` of exactly 0 the destination opacity is set at once, here.
    AlphaTween(EaseFunc easeFunc, engine::GameObject& toTween, float destAlpha, float duration,
               float delay = 0.0f);

    float DestAlpha() const { return destAlpha; }
    const AlphaComponent& Applier() const { return *alphaCmp; }
    const std::vector<std::unique_ptr<AlphaTween>>& ChildrenTweens() const {
        return childrenTweens;
    }

protected:
    void DoStart() override {}
    void DoUpdate(float deltaTime) override;

private:
    std::unique_ptr<AlphaComponent> alphaCmp;
    std::vector<std::unique_ptr<AlphaTween>> childrenTweens;
    float destAlpha = 0.0f;
};

}  // namespace Vellum::Tweens
