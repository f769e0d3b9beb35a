#pragma once
// A label that tells the player what to do with the controls they are using: one text for a
// pointer, one for keys, one for a pad, switched when the kind of the last input changes. The
// texts are English keys like any label's, translated by the UI system's table.

#include <string>

#include "engine/core/Component.h"

namespace engine {
enum class InputDevice;
}

namespace engine::ui {

class Text;

class DeviceText : public Component {
public:
    Text* label = nullptr;
    std::string pointer;
    std::string keys;
    std::string pad;

    /// The text for a kind of input (pointer when the others are empty).
    const std::string& For(InputDevice device) const;
    void Show(InputDevice device);

    void Start() override;
    void Update() override;
};

}  // namespace engine::ui
