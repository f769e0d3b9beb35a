/*
 * Eases the three axes of an object's local scale independently, from the scale read after the
 * delay to a fixed destination. Progress is applied first and advanced afterwards, so the closing
 * write happens in the update that reaches 1.
 */
#include "framework/tweens/ScaleTween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Vellum::Tweens {

ScaleTween::ScaleTween(EaseFunc easeFunc, engine::GameObject& toTween, engine::Vec3 destScale,
                       float duration, float delay)
    : Tween(easeFunc, toTween, duration, delay), destScale(destScale) {}

void ScaleTween::DoStart() {
    startScale = toTween.Get()->GetTransform().LocalScale();
}

void ScaleTween::DoUpdate(float deltaTime) {
    if (isFinished) return;
    engine::Transform& t = toTween.Get()->GetTransform();
    t.SetLocalScale({easeFunc(startScale.x, destScale.x, tweenCoef),
                     easeFunc(startScale.y, destScale.y, tweenCoef),
                     easeFunc(startScale.z, destScale.z, tweenCoef)});
    UpdateTweenCoef(deltaTime);
    if (tweenCoef >= 1.0f) {
        // Overwrites the eased value from just above in the same call, so finish listeners see the
        // exact destination.
        t.SetLocalScale(destScale);
        FinishTween();
    }
}

}  // namespace Vellum::Tweens
