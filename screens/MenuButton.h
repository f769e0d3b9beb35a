#pragma once
// A small animated button: every click fires "Action"; the inactive look ("Deactivated") leaves
// it clickable.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Animator;
}
namespace engine::ui {
class Button;
}

namespace hexfall {

class MenuButton : public engine::Component {
public:
    static constexpr const char* CLICKED_BUTTON = "Action";
    static constexpr const char* DEACTIVATED = "Deactivated";

    engine::Animator* animator = nullptr;

    engine::ui::Button* Button() const { return button; }
    void SetButtonActive(bool active);
    bool ButtonActive() const { return active; }

    void Awake() override;

private:
    engine::ui::Button* button = nullptr;
    engine::ScopedSubscription onClick;
    bool active = true;
};

}  // namespace hexfall
