/*
 * Eases all four channels from a start colour taken at construction to the destination, and writes
 * the result to the material and sprite parts that are available. SetColorCoef and SetColor both
 * go through matColor and Write, so the two parts get the same colour.
 */
#include "framework/tweens/ColorComponent.h"

#include <utility>

#include "engine/core/GameObject.h"

namespace Vellum::Tweens {

ColorComponent::ColorComponent(EaseFunc easeFunc, engine::GameObject& toAlpha,
                               engine::Color destColor, ColorTargets& found)
    : toAlpha(&toAlpha),
      destColor(destColor),
      easeFunc(easeFunc),
      renderer(std::move(found.material)),
      spriteRenderer(std::move(found.sprite)) {
    if (renderer && renderer->Available()) startColor = renderer->Get();
    if (spriteRenderer && spriteRenderer->Available()) startColor = spriteRenderer->Get();
    matColor = startColor;
}

ColorComponent::ColorComponent(EaseFunc easeFunc, engine::GameObject& toAlpha,
                               engine::Color destColor)
    : toAlpha(&toAlpha), destColor(destColor), easeFunc(easeFunc) {}

engine::Color ColorComponent::Eased(float coef) const {
    // With Linear, red going from 0.2 to 1 gives 0.6 at a coef of 0.5. The start doesn't move
    // between frames, so steps don't compound.
    return {easeFunc(startColor.r, destColor.r, coef), easeFunc(startColor.g, destColor.g, coef),
            easeFunc(startColor.b, destColor.b, coef), easeFunc(startColor.a, destColor.a, coef)};
}

void ColorComponent::Write() {
    if (renderer && renderer->Available()) renderer->Set(matColor);
    if (spriteRenderer && spriteRenderer->Available()) spriteRenderer->Set(matColor);
}

void ColorComponent::SetColorCoef(float coef) {
    matColor = Eased(coef);
    Write();
}

void ColorComponent::SetColor(engine::Color color) {
    matColor = color;
    // The start colour stays as it was, so a later SetColorCoef eases from the old start to this
    // colour.
    destColor = color;
    Write();
}

bool ColorComponent::IsValid() const {
    if (!toAlpha.GetLive()) return false;
    return (renderer && renderer->Available()) || (spriteRenderer && spriteRenderer->Available());
}

}  // namespace Vellum::Tweens
