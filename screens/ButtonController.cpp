/*
 * Looks up the animator, button and image once in Awake; the other methods then change animation
 * and interactability together, skipping whatever was not found.
 */
#include "screens/ButtonController.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace hexfall {

void ButtonController::Awake() {
    an = GetGameObject().GetComponent<engine::Animator>();
    button = GetGameObject().GetComponentInChildren<engine::ui::Button>(true);
    image = GetGameObject().GetComponentInChildren<engine::ui::Image>(true);
}

void ButtonController::Clicked() {
    if (an) an->SetTrigger(CLICKED);
    if (button) button->SetInteractable(false);
}

void ButtonController::Show() {
    if (an) an->SetBool(SHOWED, true);
    // After Clicked without a Hide the bool is still true, so this call then matters for making
    // the button interactable again.
    if (button) button->SetInteractable(true);
}

void ButtonController::Hide() {
    if (an) an->SetBool(SHOWED, false);
    if (button) button->SetInteractable(false);
}

void ButtonController::SetSprite(engine::Picture s) {
    if (image) image->SetSprite(std::move(s));
}

}  // namespace hexfall
