/*
 * Colours an object through a world or UI applier and passes each frame's time on to one tween per
 * direct child, so the whole subtree moves together. The constructor builds that tree recursively.
 * DoUpdate drives the children first, draws the current progress, then advances it, and at the end
 * finishes the children before this tween.
 */
#include "framework/tweens/ColorTween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "framework/tweens/ColorTargetFinder.h"
#include "framework/tweens/UIColorComponent.h"

namespace Vellum::Tweens {

ColorTween::ColorTween(EaseFunc easeFunc, engine::GameObject& toTween, engine::Color destColor,
                       float duration, float delay)
    : Tween(easeFunc, toTween, duration, delay), destColor(destColor) {
    ColorTargets found = ColorTargetFinder::Find(toTween);
    colorCmp = std::make_unique<ColorComponent>(this->easeFunc, toTween, destColor, found);
    // The UI applier is used only when the world one reports itself invalid.
    if (!colorCmp->IsValid())
        colorCmp = std::make_unique<UIColorComponent>(this->easeFunc, toTween, destColor, found);
    for (engine::Transform* child : toTween.GetTransform().Children()) {
        childrenTweens.push_back(std::make_unique<ColorTween>(
            this->easeFunc, child->GetGameObject(), destColor, duration, delay));
    }
    if (duration == 0.0f && colorCmp->IsValid()) colorCmp->SetColor(destColor);
}

void ColorTween::DoUpdate(float deltaTime) {
    if (isFinished) return;
    const bool valid = colorCmp->IsValid();
    if (valid || !childrenTweens.empty()) {
        // Calling DoUpdate directly skips each child's own delay and start event; the parent has
        // already waited.
        for (auto& child : childrenTweens) {
            if (child->IsTargetAlive()) child->DoUpdate(deltaTime);
        }
        if (valid) colorCmp->SetColorCoef(tweenCoef);
        UpdateTweenCoef(deltaTime);
        if (tweenCoef < 1.0f) return;
        for (auto& child : childrenTweens) {
            if (child->IsTargetAlive()) child->FinishTween();
        }
        // Checked again because a child's finish listener may have destroyed what this applier
        // colours.
        if (valid && colorCmp->IsValid()) colorCmp->SetColorCoef(1.0f);
    }
    FinishTween();
}

}  // namespace Vellum::Tweens
