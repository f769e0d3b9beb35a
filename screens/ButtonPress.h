#pragma once
// The pressed look of a button: the button's face (the object this sits on, at or below the
// button) shrinks a little while the finger is on it, and grows back when the finger lifts or
// slides off. The face is its own object so that show and hide animations of the button keep
// their scale.

#include "engine/core/Component.h"

namespace engine::ui {
class Button;
}

namespace hexfall {

class ButtonPress : public engine::Component {
public:
    static constexpr float PRESSED_SCALE = 0.94f;
    /// Seconds from one look to the other.
    static constexpr float TIME = 0.08f;

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    engine::ui::Button* button = nullptr;
    float amount = 0.0f;
};

}  // namespace hexfall
