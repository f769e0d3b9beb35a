#pragma once
// Turns an object from its rotation when the tween starts to a destination rotation, by
// normalised linear interpolation of the quaternions along the shorter arc. The progress is
// linear in time: rotations ignore the easing curve.

#include "engine/core/Math.h"
#include "framework/tweens/Tween.h"

namespace Vellum::Tweens {

class RotationTween : public Tween {
public:
    RotationTween(EaseFunc easeFunc, engine::GameObject& toTween, engine::Quat destination,
                  float duration, float delay = 0.0f, bool localRotation = false);

    engine::Quat Start() const { return start; }
    engine::Quat Destination() const { return destination; }

    /// Normalised linear interpolation from `a` to `b` along the shorter arc; `t` is clamped
    /// to [0, 1].
    static engine::Quat Nlerp(const engine::Quat& a, const engine::Quat& b, float t);

protected:
    void DoStart() override;
    void DoUpdate(float deltaTime) override;

private:
    void Apply(engine::Quat value);

    engine::Quat start;
    engine::Quat destination;
    bool localRotation = false;
};

}  // namespace Vellum::Tweens
