/*
 * Reads the target's colour again before each opacity change, replaces only its alpha and writes
 * it back to the available parts. Refresh also sets the flag behind IsValid, so validity dates
 * from the last refresh, joined with a current check that the object is alive.
 */
#include "framework/tweens/AlphaComponent.h"

#include <utility>

#include "engine/core/GameObject.h"

namespace Vellum::Tweens {

AlphaComponent::AlphaComponent(EaseFunc easeFunc, engine::GameObject& toAlpha, float destAlpha,
                               ColorTargets& found)
    : toAlpha(&toAlpha),
      destAlpha(destAlpha),
      easeFunc(easeFunc),
      renderer(std::move(found.material)),
      spriteRenderer(std::move(found.sprite)) {
    Refresh();
}

AlphaComponent::AlphaComponent(EaseFunc easeFunc, engine::GameObject& toAlpha, float destAlpha)
    : toAlpha(&toAlpha), destAlpha(destAlpha), easeFunc(easeFunc) {}

void AlphaComponent::Refresh() {
    isValid = false;
    if (renderer && renderer->Available()) {
        matColor = renderer->Get();
        startAlpha = matColor.a;
        isValid = true;
    }
    if (spriteRenderer && spriteRenderer->Available()) {
        matColor = spriteRenderer->Get();
        startAlpha = matColor.a;
        isValid = true;
    }
}

void AlphaComponent::Write() {
    if (renderer && renderer->Available()) renderer->Set(matColor);
    if (spriteRenderer && spriteRenderer->Available()) spriteRenderer->Set(matColor);
}

void AlphaComponent::SetAlphaCoef(float coef) {
    Refresh();
    if (!isValid) return;
    // With Linear from 1 to 0, a coef of 0.5 writes 0.5; the next frame starts from there, so 0.75
    // writes 0.125.
    matColor.a = easeFunc(startAlpha, destAlpha, coef);
    Write();
}

void AlphaComponent::SetAlpha(float alpha) {
    Refresh();
    // Stored even when nothing can be written now, so later SetAlphaCoef calls ease to the new
    // value.
    destAlpha = alpha;
    if (!isValid) return;
    matColor.a = alpha;
    Write();
}

bool AlphaComponent::IsValid() const {
    return isValid && toAlpha.GetLive() != nullptr;
}

}  // namespace Vellum::Tweens
