/*
 * Runs a shake as a routine that starts one linear move tween per step and waits out the step
 * before the next. The routine gets its own copy of shakeParams, so later writes to the field
 * count from the next start on. Stopping has to end both the routine and the tween in flight
 * before it restores initialPos, which Start captures.
 */
#include "gameplay/CameraScreenShaker.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "framework/tweens/EaseFunction.h"
#include "framework/tweens/TweenManager.h"

namespace hexfall {

namespace {
constexpr float TWO_PI = 6.2831855f;
}

void CameraScreenShaker::Start() {
    initialPos = GetTransform().LocalPosition();
}

engine::Vec3 CameraScreenShaker::ShakeOffset(float maxMove, float theta, float z) {
    return {maxMove * std::cos(theta), maxMove * std::sin(theta), z};
}

void CameraScreenShaker::SetShakeAllowed(bool allowed) {
    shakeAllowed = allowed;
    if (!allowed) StopScreenShake();
}

void CameraScreenShaker::StartScreenShake() {
    if (!shakeAllowed) return;
    // Without this a second start would overwrite the handle and leave the first routine moving
    // the camera with no way to stop it.
    StopScreenShake();
    shakeRoutine = StartRoutine(DoScreenShake(shakeParams));
}

void CameraScreenShaker::StopScreenShake() {
    if (shakeRoutine) StopRoutine(shakeRoutine);
    shakeRoutine = {};
    // A step's move tween would otherwise carry the camera off its rest position again.
    if (auto* tweens = Vellum::Tweens::TweenManager::Instance(GetScene()))
        tweens->ClearTweens(GetGameObject());
    GetTransform().SetLocalPosition(initialPos);
}

engine::Routine CameraScreenShaker::DoScreenShake(ShakeParameters params) {
    auto* tweens = Vellum::Tweens::TweenManager::Instance(GetScene());
    float theta = 0.0f;
    for (int i = 0; params.shakeCount < 0 || i < params.shakeCount; ++i) {
        // Step 0 draws an angle, so the negation has one to work on. It keeps the cosine and flips
        // the sine: an offset of (0.03, 0.04) is followed by (0.03, -0.04).
        theta = (i % 2 == 0) ? EffectsRng().Range(0.0f, TWO_PI) : -theta;
        engine::Vec3 target = ShakeOffset(params.maxMove, theta, initialPos.z);
        if (tweens)
            tweens->DoLinearMoveTween(GetGameObject(), target, params.shakeInterval, 0.0f, true);
        co_await engine::WaitForSeconds{params.shakeInterval};
    }
    if (tweens)
        tweens->DoLinearMoveTween(GetGameObject(), initialPos, params.shakeInterval, 0.0f, true);
    // The handle is cleared while the return tween is still under way, so IsShaking is already
    // false during that last shakeInterval.
    shakeRoutine = {};
}

}  // namespace hexfall
