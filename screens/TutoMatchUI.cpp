/*
 * Shows the hint in two steps: Launch sets the card and both animators to the text-only look and
 * shows the panel through the base class, then a routine waits and brings in the buttons.
 */
#include "screens/TutoMatchUI.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace hexfall {

void TutoMatchUI::Launch() {
    // Shown again with its buttons still to come: the card first holds the text alone.
    if (playButtonAnimator) playButtonAnimator->SetBool("isShown", false);
    if (closeButtonAnimator) closeButtonAnimator->SetBool("isShown", false);
    // Shaped before the base class shows the panel, so the larger card of an earlier launch is not
    // seen.
    ShapeCard(false);
    TutoUI::Launch();
    StartRoutine(ShowButtons());
}

engine::Routine TutoMatchUI::ShowButtons() {
    co_await engine::WaitForSeconds{BUTTONS_DELAY};
    ShapeCard(true);
    if (playButtonAnimator) playButtonAnimator->SetBool("isShown", true);
    if (closeButtonAnimator) closeButtonAnimator->SetBool("isShown", true);
}

void TutoMatchUI::ShapeCard(bool withButtons) {
    if (!card) return;
    if (auto* rect = card->GetGameObject().GetComponent<engine::ui::RectTransform>())
        rect->SetSizeDelta(withButtons ? withButtonsSize : textOnlySize);
    card->SetSprite(withButtons ? withButtonsPicture : textOnlyPicture);
}

}  // namespace hexfall
