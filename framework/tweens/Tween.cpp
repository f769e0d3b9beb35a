#include "framework/tweens/Tween.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace Vellum::Tweens {

namespace {
/// Seconds below which a remaining delay or duration counts as run out.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

Tween::Tween(EaseFunc easeFunc, engine::GameObject& toTween, float duration, float delay)
    : delay(delay),
      toTween(&toTween),
      duration(duration),
      easeFunc(easeFunc ? easeFunc : &EaseFunction::Linear),
      target(TweenTarget::Of(toTween)) {}

Tween::Tween(EaseFunc easeFunc, TweenTarget target, float duration, float delay)
    : delay(delay),
      duration(duration),
      easeFunc(easeFunc ? easeFunc : &EaseFunction::Linear),
      target(std::move(target)) {}

void Tween::FinishTween() {
    // A listener that finishes the tween again from inside the event must not raise it twice.
    if (isFinished || finishing) return;
    finishing = true;
    try {
        OnTweenFinished.Raise(*this);
    } catch (...) {
        // Finished all the same: the event is never raised twice.
        MarkFinished();
        throw;
    }
    MarkFinished();
}

void Tween::Advance(float deltaTime) {
    if (isFinished || !IsTargetAlive()) return;
    delay -= deltaTime;
    if (delay > kTimeTolerance) return;
    if (!isStarted) {
        DoStart();
        try {
            OnTweenStarted.Raise(*this);
        } catch (...) {
            isStarted = true;
            throw;
        }
        isStarted = true;
        // A start listener may have cut the tween short or destroyed its object.
        if (isFinished || !IsTargetAlive()) return;
    }
    DoUpdate(deltaTime);
}

void Tween::UpdateTweenCoef(float deltaTime) {
    tweenTime += deltaTime;
    // Sixty frames of 1/60 s add up to a hair under 1 s in single precision; without the
    // tolerance a 1 s tween would land one frame late. A zero duration ends at once.
    if (duration <= 0.0f || tweenTime + kTimeTolerance >= duration)
        tweenCoef = 1.0f;
    else
        tweenCoef = engine::Clamp01(static_cast<float>(tweenTime / duration));
}

void Tween::MarkFinished() {
    isFinished = true;
    finishing = false;
    ReleaseListeners();
}

void Tween::Abandon() {
    isFinished = true;
    ReleaseListeners();
}

void Tween::ReleaseListeners() {
    // Listeners often hold the tween they listen to; letting them go breaks that cycle.
    OnTweenFinished.Clear();
    OnTweenStarted.Clear();
}

}  // namespace Vellum::Tweens
