/*
 * Eases an element's opacity from the value read at the first `SetAlphaCoef` to the destination,
 * and does nothing while neither target is available. Reading and writing both choose the target
 * through `UsesCanvas`.
 */
#include "framework/tweens/UIAlphaComponent.h"

#include <utility>

#include "engine/core/GameObject.h"

namespace Vellum::Tweens {

UIAlphaComponent::UIAlphaComponent(EaseFunc easeFunc, engine::GameObject& toAlpha, float destAlpha,
                                   ColorTargets& found)
    : AlphaComponent(easeFunc, toAlpha, destAlpha),
      renderer(std::move(found.canvas)),
      graphic(std::move(found.graphic)),
      isTextMesh(found.graphicIsTextMesh && graphic != nullptr) {}

bool UIAlphaComponent::UsesCanvas() const {
    return renderer && renderer->Available() && !isTextMesh;
}

float UIAlphaComponent::CurrentAlpha() const {
    if (UsesCanvas()) return renderer->Alpha();
    if (graphic && graphic->Available()) return graphic->Get().a;
    return 0.0f;
}

void UIAlphaComponent::Apply(float alpha) {
    if (UsesCanvas()) {
        renderer->SetAlpha(alpha);
    } else if (graphic && graphic->Available()) {
        graphic->Set(graphic->Get().WithAlpha(alpha));
    }
}

void UIAlphaComponent::SetAlphaCoef(float coef) {
    // Reading again at every step would ease from the already faded value: a fade from 1 to 0 that
    // has reached 0.5 would go on from 0.5 instead of 1.
    if (!startRead) {
        startAlpha = CurrentAlpha();
        startRead = true;
    }
    Apply(easeFunc(startAlpha, destAlpha, coef));
}

void UIAlphaComponent::SetAlpha(float alpha) {
    // Kept as the new destination, so a later `SetAlphaCoef` eases towards it.
    destAlpha = alpha;
    Apply(alpha);
}

bool UIAlphaComponent::IsValid() const {
    if (!toAlpha.GetLive()) return false;
    return (renderer && renderer->Available()) || (graphic && graphic->Available());
}

}  // namespace Vellum::Tweens
