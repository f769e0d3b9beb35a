#pragma once
// The classic Penner easing curves the tweens animate with. Each maps a start value, an end value
// and a progress coefficient to the eased value, in single precision so that every platform gives
// the same frames. Only `Linear` clamps the coefficient; the others extrapolate outside [0, 1]
// (the circular curves give NaN there), and none special-cases the ends: `ExpIn`, `ExpOut` and
// `ExpInOut` stop 1/1024 short, which is why the tween engine lands on its destination itself.

namespace Vellum::Tweens {

/// An easing curve: (start, end, coef) -> value; coef is the tween's progress, normally in [0, 1].
using EaseFunc = float (*)(float start, float end, float coef);

class EaseFunction {
public:
    EaseFunction() = delete;

    static float Linear(float start, float end, float coef);
    static float QuadIn(float start, float end, float coef);
    static float QuadOut(float start, float end, float coef);
    static float QuadInOut(float start, float end, float coef);
    static float CubicIn(float start, float end, float coef);
    static float CubicOut(float start, float end, float coef);
    static float CubicInOut(float start, float end, float coef);
    static float QuarticIn(float start, float end, float coef);
    static float QuarticOut(float start, float end, float coef);
    static float QuarticInOut(float start, float end, float coef);
    static float QuintIn(float start, float end, float coef);
    static float QuintOut(float start, float end, float coef);
    static float QuintInOut(float start, float end, float coef);
    static float SinIn(float start, float end, float coef);
    static float SinOut(float start, float end, float coef);
    static float SinInOut(float start, float end, float coef);
    static float ExpIn(float start, float end, float coef);
    static float ExpOut(float start, float end, float coef);
    static float ExpInOut(float start, float end, float coef);
    static float CircIn(float start, float end, float coef);
    static float CircOut(float start, float end, float coef);
    /// The in-out circular curve; the name is kept as the game's code knows it.
    static float CircIntOut(float start, float end, float coef);
    static float BounceOut(float start, float end, float coef);
    static float BounceIn(float start, float end, float coef);
    static float BounceInOut(float start, float end, float coef);
};

}  // namespace Vellum::Tweens
