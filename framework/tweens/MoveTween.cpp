/*
 * Moves an object by easing each axis separately from a start captured after the delay. Each
 * update refreshes the destination if an object is followed, writes the position for the current
 * progress, then advances it.
 */
#include "framework/tweens/MoveTween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Vellum::Tweens {

// Leaves destination at its default; DoUpdate fills it from the followed object.
MoveTween::MoveTween(EaseFunc easeFunc, engine::GameObject& toTween, engine::Transform& destination,
                     float duration, float delay, bool localPosition)
    : Tween(easeFunc, toTween, duration, delay),
      trDestination(&destination.GetGameObject()),
      localPosition(localPosition) {}

MoveTween::MoveTween(EaseFunc easeFunc, engine::GameObject& toTween, engine::Vec3 destination,
                     float duration, float delay, bool localPosition)
    : Tween(easeFunc, toTween, duration, delay),
      destination(destination),
      localPosition(localPosition) {}

void MoveTween::DoStart() {
    const engine::Transform& t = toTween.Get()->GetTransform();
    // Must read the same space that Apply writes, or the object would jump on its first frame.
    start = localPosition ? t.LocalPosition() : t.Position();
}

void MoveTween::DoUpdate(float deltaTime) {
    if (isFinished) return;
    // A followed object that is gone leaves the last position it had as the destination.
    if (engine::GameObject* followed = trDestination.GetLive())
        destination = followed->GetTransform().Position();
    // The start stays fixed while the destination may move: with Linear at coef 0.5, x from 0
    // towards 10 gives 5, but 10 if the destination has shifted to 20.
    Apply({easeFunc(start.x, destination.x, tweenCoef), easeFunc(start.y, destination.y, tweenCoef),
           easeFunc(start.z, destination.z, tweenCoef)});
    UpdateTweenCoef(deltaTime);
    if (tweenCoef >= 1.0f) {
        Apply(destination);
        FinishTween();
    }
}

void MoveTween::Apply(engine::Vec3 value) {
    engine::Transform& t = toTween.Get()->GetTransform();
    if (localPosition)
        t.SetLocalPosition(value);
    else
        t.SetPosition(value);
}

}  // namespace Vellum::Tweens
