#pragma once
// Shows and hides a panel through its animation state machines (bool "isShown" on each), and
// switches the panel's object off once every one of them rests in its "Hidden" state.

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Animator;
}

namespace hexfall {

class AnimsHelper : public engine::Component {
public:
    static constexpr const char* IS_SHOWN = "isShown";
    static constexpr const char* HIDDEN_STATE = "Hidden";

    /// The panel's state machines, in the panel's subtree.
    std::vector<engine::Animator*> animators;

    /// Activates the panel's object, then shows it.
    void Show();
    void Hide();
    void ShowHide(bool show);
    /// Activates the panel and marks it displayed without touching the animators, so that a
    /// hide can play from an active object.
    void WillDisplay();

    bool Displayed() const { return displayed; }
    void SetAutoDeactivate(bool value) { autoDeactivate = value; }

    void Update() override;

private:
    bool displayed = true;
    bool autoDeactivate = true;
};

}  // namespace hexfall
