/*
 * Evaluates each curve in closed form from its arguments alone, with no state kept between calls.
 * The usual shape is c = end - start, scaled by a fraction of progress and added to start. Apart
 * from SinInOut, which needs a single cosine, the in-out curves double coef and join two half-size
 * curves at 0.5, where both sides give start + c / 2. The bounce curves share one helper, with the
 * in and in-out forms built by mirroring and halving BounceOut.
 */
#include "framework/tweens/EaseFunction.h"

#include <cmath>

namespace Vellum::Tweens {

namespace {

// The single-precision values the curves were tuned with; not derived from a more exact pi.
constexpr float HALF_PI = 1.5707964f;
constexpr float PI = 3.1415927f;

float Pow2(float exponent) {
    return std::pow(2.0f, exponent);
}

// The bounce shape on [0, 1]; the third threshold is compared in double precision on purpose.
float Bounce(float t) {
    // Four parabolas of equal steepness, each shifted to its own centre and lifted so that
    // neighbours meet at 1. For t = 0.5 the second applies: u is about -0.04545, giving 0.015625 +
    // 0.75 = 0.765625.
    constexpr float K = 7.5625f;
    if (t < 0.36363637f) return K * t * t;
    if (t < 0.72727275f) {
        float u = t - 0.54545456f;
        return K * u * u + 0.75f;
    }
    if (static_cast<double>(t) < 2.5 / 2.75) {
        float u = t - 0.8181818f;
        return K * u * u + 0.9375f;
    }
    float u = t - 0.95454544f;
    return K * u * u + 0.984375f;
}

}  // namespace

float EaseFunction::Linear(float start, float end, float coef) {
    float t = coef < 0.0f ? 0.0f : (coef > 1.0f ? 1.0f : coef);
    return start + (end - start) * t;
}

float EaseFunction::QuadIn(float start, float end, float coef) {
    float c = end - start;
    return c * coef * coef + start;
}

float EaseFunction::QuadOut(float start, float end, float coef) {
    float c = end - start;
    return -c * coef * (coef - 2.0f) + start;
}

float EaseFunction::QuadInOut(float start, float end, float coef) {
    float c = end - start;
    float u = coef * 2.0f;
    if (u < 1.0f) return c / 2.0f * u * u + start;
    // With coef 0.75, u is 1.5 and the bracket is 0.5 * -1.5 - 1 = -1.75, so the result is start +
    // 0.875c.
    return -c / 2.0f * ((u - 1.0f) * (u - 3.0f) - 1.0f) + start;
}

float EaseFunction::CubicIn(float start, float end, float coef) {
    float c = end - start;
    return c * coef * coef * coef + start;
}

float EaseFunction::CubicOut(float start, float end, float coef) {
    float c = end - start;
    float u = coef - 1.0f;
    // u runs from -1 up to 0, so adding 1 to its cube gives a fraction from 0 to 1; coef 0.5 gives
    // 0.875.
    return c * (u * u * u + 1.0f) + start;
}

float EaseFunction::CubicInOut(float start, float end, float coef) {
    float c = end - start;
    float u = coef * 2.0f;
    if (u < 1.0f) return c / 2.0f * u * u * u + start;
    float v = u - 2.0f;
    return c / 2.0f * (v * v * v + 2.0f) + start;
}

float EaseFunction::QuarticIn(float start, float end, float coef) {
    float c = end - start;
    return c * coef * coef * coef * coef + start;
}

float EaseFunction::QuarticOut(float start, float end, float coef) {
    float c = end - start;
    float u = coef - 1.0f;
    // An even power loses the sign of u, hence the negated c and the - 1 where the cubic and
    // quintic forms add 1. At coef 0.5 this is -c * (0.0625 - 1) = 0.9375c.
    return -c * (u * u * u * u - 1.0f) + start;
}

float EaseFunction::QuarticInOut(float start, float end, float coef) {
    float c = end - start;
    float u = coef * 2.0f;
    if (u < 1.0f) return c / 2.0f * u * u * u * u + start;
    float v = u - 2.0f;
    // v starts at -1 when coef is 0.5, giving -c / 2 * (1 - 2) = c / 2, which is where the first
    // half ended.
    return -c / 2.0f * (v * v * v * v - 2.0f) + start;
}

float EaseFunction::QuintIn(float start, float end, float coef) {
    float c = end - start;
    return c * coef * coef * coef * coef * coef + start;
}

float EaseFunction::QuintOut(float start, float end, float coef) {
    float c = end - start;
    float u = coef - 1.0f;
    return c * (u * u * u * u * u + 1.0f) + start;
}

float EaseFunction::QuintInOut(float start, float end, float coef) {
    float c = end - start;
    float u = coef * 2.0f;
    if (u < 1.0f) return c / 2.0f * u * u * u * u * u + start;
    float v = u - 2.0f;
    return c / 2.0f * (v * v * v * v * v + 2.0f) + start;
}

float EaseFunction::SinIn(float start, float end, float coef) {
    float c = end - start;
    // One minus a cosine over a quarter turn: slow at first, about 0.293c at coef 0.5.
    return -c * std::cos(coef * HALF_PI) + c + start;
}

float EaseFunction::SinOut(float start, float end, float coef) {
    float c = end - start;
    return c * std::sin(coef * HALF_PI) + start;
}

float EaseFunction::SinInOut(float start, float end, float coef) {
    float c = end - start;
    return -c / 2.0f * (std::cos(PI * coef) - 1.0f) + start;
}

float EaseFunction::ExpIn(float start, float end, float coef) {
    float c = end - start;
    // At coef 0 the power is 2^-10, so the curve begins c / 1024 away from start; at coef 1 it is
    // exactly 1.
    return c * Pow2(10.0f * (coef - 1.0f)) + start;
}

float EaseFunction::ExpOut(float start, float end, float coef) {
    float c = end - start;
    return c * (1.0f - Pow2(-10.0f * coef)) + start;
}

float EaseFunction::ExpInOut(float start, float end, float coef) {
    float c = end - start;
    float u = coef * 2.0f - 1.0f;
    if (coef * 2.0f < 1.0f) return c / 2.0f * Pow2(10.0f * u) + start;
    return c / 2.0f * (2.0f - Pow2(-10.0f * u)) + start;
}

float EaseFunction::CircIn(float start, float end, float coef) {
    float c = end - start;
    // Follows a quarter circle: coef 0.6 gives a root of 0.8 and so 0.2c.
    return -c * (std::sqrt(1.0f - coef * coef) - 1.0f) + start;
}

float EaseFunction::CircOut(float start, float end, float coef) {
    float c = end - start;
    float u = coef - 1.0f;
    return c * std::sqrt(1.0f - u * u) + start;
}

float EaseFunction::CircIntOut(float start, float end, float coef) {
    float c = end - start;
    float u = coef * 2.0f;
    if (u < 1.0f) return -c / 2.0f * (std::sqrt(1.0f - u * u) - 1.0f) + start;
    // Shifting u into [-1, 0] keeps the root real for coef up to 1; coef 0.7 gives v = -0.6 and
    // 0.9c.
    float v = u - 2.0f;
    return c / 2.0f * (std::sqrt(1.0f - v * v) + 1.0f) + start;
}

float EaseFunction::BounceOut(float start, float end, float coef) {
    float c = end - start;
    return start + c * Bounce(coef);
}

float EaseFunction::BounceIn(float start, float end, float coef) {
    float c = end - start;
    // BounceOut run backwards and upside down: coef 0.5 gives c - 0.765625c = 0.234375c. Passing 0
    // as its start keeps the offset from being added twice.
    return c - BounceOut(0.0f, c, 1.0f - coef) + start;
}

float EaseFunction::BounceInOut(float start, float end, float coef) {
    float c = end - start;
    // The first half is a half-height BounceIn, the second a half-height BounceOut raised by c /
    // 2; coef 0.25 gives 0.1171875c and coef 0.75 gives 0.8828125c.
    if (coef < 0.5f) return (c - BounceOut(0.0f, c, 1.0f - coef * 2.0f)) * 0.5f + start;
    return BounceOut(0.0f, c, coef * 2.0f - 1.0f) * 0.5f + c * 0.5f + start;
}

}  // namespace Vellum::Tweens
