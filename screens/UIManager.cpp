/*
 * ShowSkinsMenu, HomePlay and the plain HideSkinsMenu only raise events, while the HideSkinsMenu
 * overload taking a flag raises none and drives the close button and animator itself.
 */
#include "screens/UIManager.h"

#include "engine/anim/Animator.h"
#include "screens/ButtonController.h"

namespace hexfall {

void UIManager::ShowSkinsMenu() {
    OnSkinPanelShown.Raise();
}

void UIManager::HideSkinsMenu() {
    OnSkinPanelHidden.Raise();
}

void UIManager::HomePlay() {
    OnHomePlay.Raise();
}

void UIManager::HideSkinsMenu(bool clicked) {
    if (closeSkinsButton) {
        if (clicked) closeSkinsButton->Clicked();
        closeSkinsButton->Hide();
    }
    if (skinsAnimator) skinsAnimator->SetBool("Showed", false);
}

}  // namespace hexfall
