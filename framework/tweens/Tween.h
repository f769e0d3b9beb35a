#pragma once
// Base of every tween: drives one value of one object from its value at the start to a
// destination over `duration` seconds, after an optional delay, along an easing curve. The
// runner (`TweenManager`) calls `Advance` once per frame; the kinds fill in `DoStart` (read the
// start value) and `DoUpdate` (apply the eased value, land exactly on the destination, finish).
// Tweens are shared: the runner keeps the running ones and callers may keep theirs to listen to
// them or cut them short.

#include <functional>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "framework/tweens/EaseFunction.h"
#include "framework/tweens/TweenTarget.h"

namespace engine {
class GameObject;
}

namespace Vellum::Tweens {

class Tween;

/// Receives the tween that finished (by reaching its end, `FinishTween` or `ClearTweens`).
using TweenFinishedDelegate = std::function<void(Tween&)>;
/// Receives the tween that started (in the frame in which its delay ran out).
using TweenStartedDelegate = std::function<void(Tween&)>;

class Tween {
public:
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    /// The animated scene object, or null (a float tween, or an object already destroyed).
    engine::GameObject* ToTween() const { return toTween.GetLive(); }
    /// Progress in [0, 1].
    float TweenCoef() const { return tweenCoef; }
    /// Seconds.
    float Duration() const { return duration; }
    /// Seconds of delay still to run; zero or below once the tween has started.
    float Delay() const { return static_cast<float>(delay); }
    bool IsStarted() const { return isStarted; }
    bool IsFinished() const { return isFinished; }
    bool HasTweenFinished() const { return tweenCoef >= 1.0f; }

    /// Ends the tween where it is: raises `OnTweenFinished` (once over the tween's life), then
    /// marks it finished. The runner drops it at its next step.
    void FinishTween();

    /// The per-frame step: counts the delay down by `deltaTime` seconds, runs the start step in
    /// the frame the delay runs out, then updates the value.
    void Advance(float deltaTime);

    /// False once the animated object is destroyed; the runner then drops the tween untouched.
    bool IsTargetAlive() const { return target.Alive(); }
    const TweenTarget& Target() const { return target; }

    /// Raised once, with this tween. Subscriptions are let go once it has finished.
    engine::Event<Tween&> OnTweenFinished;
    /// Raised once, with this tween, in the frame it starts.
    engine::Event<Tween&> OnTweenStarted;

protected:
    /// A tween of a scene object.
    Tween(EaseFunc easeFunc, engine::GameObject& toTween, float duration, float delay);
    /// A tween of any object (the float tween), filed under `target`.
    Tween(EaseFunc easeFunc, TweenTarget target, float duration, float delay);

    /// Applies this frame's value; `deltaTime` is the frame time in seconds.
    virtual void DoUpdate(float deltaTime) = 0;
    /// Reads the start value, in the frame the tween starts.
    virtual void DoStart() = 0;

    /// Accumulates `deltaTime` seconds and recomputes the progress.
    void UpdateTweenCoef(float deltaTime);

    bool isFinished = false;
    bool isStarted = false;
    /// Seconds; kept in double precision so that frame times add up exactly enough.
    double delay = 0.0;
    float tweenCoef = 0.0f;
    /// Seconds since the start step.
    double tweenTime = 0.0;
    engine::Handle<engine::GameObject> toTween;
    float duration = 0.0f;
    EaseFunc easeFunc = nullptr;

private:
    friend class TweenManager;
    void MarkFinished();
    /// Marks the tween finished without raising anything: its object is gone, and listeners
    /// may well have gone with it.
    void Abandon();
    void ReleaseListeners();

    TweenTarget target;
    bool finishing = false;
};

}  // namespace Vellum::Tweens
