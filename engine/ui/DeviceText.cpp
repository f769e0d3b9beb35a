/*
 * Picks a label's text by the last input device on every update, using the pointer text when the
 * device's own is empty.
 */
#include "engine/ui/DeviceText.h"

#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Text.h"

namespace engine::ui {

const std::string& DeviceText::For(InputDevice device) const {
    if (device == InputDevice::Keyboard && !keys.empty()) return keys;
    if (device == InputDevice::Gamepad && !pad.empty()) return pad;
    return pointer;
}

void DeviceText::Show(InputDevice device) {
    // Comparing first limits SetText to real changes, although Update calls this every frame.
    if (label && label->GetText() != For(device)) label->SetText(For(device));
}

void DeviceText::Start() {
    Show(InputDevice::Pointer);
}

void DeviceText::Update() {
    if (const auto* input = GetScene().GetSystem<InputSystem>()) Show(input->LastDevice());
}

}  // namespace engine::ui
