/*
 * Launches the base panel first, then a coroutine waits BUTTONS_DELAY seconds before setting
 * "isShown" on whichever of the two button animators exist.
 */
#include "screens/TutoMatchUI.h"

#include "engine/anim/Animator.h"

namespace hexfall {

void TutoMatchUI::Launch() {
    TutoUI::Launch();
    StartRoutine(ShowButtons());
}

engine::Routine TutoMatchUI::ShowButtons() {
    co_await engine::WaitForSeconds{BUTTONS_DELAY};
    if (playButtonAnimator) playButtonAnimator->SetBool("isShown", true);
    if (closeButtonAnimator) closeButtonAnimator->SetBool("isShown", true);
}

}  // namespace hexfall
