/*
 * Passes the wanted state to the animators and records it in displayed, which Update checks to
 * decide when the object can be deactivated.
 */
#include "screens/AnimsHelper.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace hexfall {

void AnimsHelper::Show() {
    GetGameObject().SetActive(true);
    ShowHide(true);
}

void AnimsHelper::Hide() {
    ShowHide(false);
}

void AnimsHelper::ShowHide(bool show) {
    for (engine::Animator* animator : animators)
        if (animator) animator->SetBool(IS_SHOWN, show);
    displayed = show;
}

void AnimsHelper::WillDisplay() {
    GetGameObject().SetActive(true);
    displayed = true;
}

void AnimsHelper::Update() {
    if (displayed || !autoDeactivate) return;
    std::size_t hidden = 0;
    for (engine::Animator* animator : animators) {
        // An animator that cannot report (inactive, no controller) keeps the panel up.
        if (animator && animator->GetGameObject().ActiveInHierarchy() && animator->Controller() &&
            animator->IsInState(HIDDEN_STATE))
            ++hidden;
    }
    // With three animators, two at rest give 2 against 3 and the panel stays active. A null entry
    // is never counted, so it also keeps the panel up; an empty list matches at 0.
    if (hidden == animators.size()) GetGameObject().SetActive(false);
}

}  // namespace hexfall
