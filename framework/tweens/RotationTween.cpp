/*
 * Turns an object by blending from a start rotation captured after the delay towards a fixed
 * destination. Each update applies the blend for the current progress before advancing it, so the
 * first one writes the start rotation.
 */
#include "framework/tweens/RotationTween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Vellum::Tweens {

RotationTween::RotationTween(EaseFunc easeFunc, engine::GameObject& toTween,
                             engine::Quat destination, float duration, float delay,
                             bool localRotation)
    : Tween(easeFunc, toTween, duration, delay),
      destination(destination),
      localRotation(localRotation) {}

engine::Quat RotationTween::Nlerp(const engine::Quat& a, const engine::Quat& b, float t) {
    t = engine::Clamp01(t);
    // q and -q are the same rotation: flip b onto a's side so the turn takes the short way.
    float sign = engine::Quat::Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    float u = 1.0f - t, v = t * sign;
    // A weighted sum of unit quaternions is usually shorter than 1, so it is rescaled to stay a
    // rotation: halfway from (0, 0, 0, 1) to (0, 0, 1, 0) is (0, 0, 0.5, 0.5), of length about
    // 0.707.
    return engine::Quat{a.x * u + b.x * v, a.y * u + b.y * v, a.z * u + b.z * v, a.w * u + b.w * v}
        .Normalized();
}

void RotationTween::DoStart() {
    const engine::Transform& t = toTween.Get()->GetTransform();
    start = localRotation ? t.LocalRotation() : t.Rotation();
}

void RotationTween::DoUpdate(float deltaTime) {
    if (isFinished) return;
    Apply(Nlerp(start, destination, tweenCoef));
    UpdateTweenCoef(deltaTime);
    if (tweenCoef >= 1.0f) {
        // Sets the destination as given, without the sign flip or rescaling of the blend.
        Apply(destination);
        FinishTween();
    }
}

void RotationTween::Apply(engine::Quat value) {
    engine::Transform& t = toTween.Get()->GetTransform();
    if (localRotation)
        t.SetLocalRotation(value);
    else
        t.SetRotation(value);
}

}  // namespace Vellum::Tweens
