/*
 * Builds a tree of tweens that mirrors the transform hierarchy and advances it from the top. Each
 * update drives the children first, writes this object's opacity, then moves the progress on; at
 * full progress it finishes the live children, writes the final opacity and finishes itself.
 */
#include "framework/tweens/AlphaTween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "framework/tweens/ColorTargetFinder.h"
#include "framework/tweens/UIAlphaComponent.h"

namespace Vellum::Tweens {

AlphaTween::AlphaTween(EaseFunc easeFunc, engine::GameObject& toTween, float destAlpha,
                       float duration, float delay)
    : Tween(easeFunc, toTween, duration, delay), destAlpha(destAlpha) {
    ColorTargets found = ColorTargetFinder::Find(toTween);
    alphaCmp = std::make_unique<AlphaComponent>(this->easeFunc, toTween, destAlpha, found);
    // The world applier takes only the material and sprite out of found, so the canvas and graphic
    // parts are still there for the UI one.
    if (!alphaCmp->IsValid())
        alphaCmp = std::make_unique<UIAlphaComponent>(this->easeFunc, toTween, destAlpha, found);
    for (engine::Transform* child : toTween.GetTransform().Children()) {
        childrenTweens.push_back(std::make_unique<AlphaTween>(
            this->easeFunc, child->GetGameObject(), destAlpha, duration, delay));
    }
    // Children made with a zero duration have set themselves already.
    if (duration == 0.0f && alphaCmp->IsValid()) alphaCmp->SetAlpha(destAlpha);
}

void AlphaTween::DoUpdate(float deltaTime) {
    if (isFinished) return;
    const bool valid = alphaCmp->IsValid();
    if (valid || !childrenTweens.empty()) {
        for (auto& child : childrenTweens) {
            if (child->IsTargetAlive()) child->DoUpdate(deltaTime);
        }
        // Uses the progress from before this frame's advance, which is why the end needs its own
        // write with 1.
        if (valid) alphaCmp->SetAlphaCoef(tweenCoef);
        UpdateTweenCoef(deltaTime);
        if (tweenCoef < 1.0f) return;
        for (auto& child : childrenTweens) {
            if (child->IsTargetAlive()) child->FinishTween();
        }
        if (valid && alphaCmp->IsValid()) alphaCmp->SetAlphaCoef(1.0f);
    }
    FinishTween();
}

}  // namespace Vellum::Tweens
