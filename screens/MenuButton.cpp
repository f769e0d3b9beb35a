/*
 * Finds the button on its own object and turns each click into an animator trigger, while
 * SetButtonActive changes only the stored flag and the look.
 */
#include "screens/MenuButton.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace hexfall {

void MenuButton::Awake() {
    button = GetGameObject().GetComponent<engine::ui::Button>();
    if (button)
        onClick = button->OnClick.Subscribe([this] {
            if (animator) animator->SetTrigger(CLICKED_BUTTON);
        });
}

void MenuButton::SetButtonActive(bool value) {
    active = value;
    if (animator) animator->SetBool(DEACTIVATED, !value);
}

}  // namespace hexfall
