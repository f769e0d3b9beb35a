/*
 * Hides the hint when the pointer is released while it is displayed, replacing TutoUI's own
 * Update.
 */
#include "screens/InGameTutoUI.h"

#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"

namespace hexfall {

void InGameTutoUI::Update() {
    auto* input = GetScene().GetSystem<engine::InputSystem>();
    if (input && input->PointerReleased() && Displayed()) Hide();
}

}  // namespace hexfall
