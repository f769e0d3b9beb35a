#pragma once
// Scales an object (its local scale) from its scale when the tween starts to a destination.

#include "engine/core/Math.h"
#include "framework/tweens/Tween.h"

namespace Vellum::Tweens {

class ScaleTween : public Tween {
public:
    ScaleTween(EaseFunc easeFunc, engine::GameObject& toTween, engine::Vec3 destScale,
               float duration, float delay = 0.0f);

    engine::Vec3 StartScale() const { return startScale; }
    engine::Vec3 DestScale() const { return destScale; }

protected:
    void DoStart() override;
    void DoUpdate(float deltaTime) override;

private:
    engine::Vec3 startScale;
    engine::Vec3 destScale;
};

}  // namespace Vellum::Tweens
