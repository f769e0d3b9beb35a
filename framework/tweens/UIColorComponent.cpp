/*
 * Eases a canvas renderer's colour from the one read at construction to the destination, and
 * leaves everything untouched while the renderer is missing or unavailable.
 */
#include "framework/tweens/UIColorComponent.h"

#include <utility>

#include "engine/core/GameObject.h"

namespace Vellum::Tweens {

UIColorComponent::UIColorComponent(EaseFunc easeFunc, engine::GameObject& toAlpha,
                                   engine::Color destColor, ColorTargets& found)
    : ColorComponent(easeFunc, toAlpha, destColor), renderer(std::move(found.canvas)) {
    // `found.canvas` has been moved from by now, so the member is asked.
    if (renderer && renderer->Available()) startColor = renderer->Color();
}

void UIColorComponent::SetColorCoef(float coef) {
    if (renderer && renderer->Available()) renderer->SetColor(Eased(coef));
}

void UIColorComponent::SetColor(engine::Color color) {
    // Later `SetColorCoef` calls ease towards this colour too.
    destColor = color;
    if (renderer && renderer->Available()) renderer->SetColor(color);
}

bool UIColorComponent::IsValid() const {
    return toAlpha.GetLive() != nullptr && renderer && renderer->Available();
}

}  // namespace Vellum::Tweens
