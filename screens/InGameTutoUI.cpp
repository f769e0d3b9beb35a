#include "screens/InGameTutoUI.h"

#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"

namespace hexfall {

void InGameTutoUI::Update() {
    auto* input = GetScene().GetSystem<engine::InputSystem>();
    // Any aim key or stick would also do, but those aim: only a confirm dismisses the hint.
    if (input && (input->PointerReleased() || input->ConfirmPressed()) && Displayed()) Hide();
}

}  // namespace hexfall
