#pragma once
// Relays the screen requests that do not belong to the session (the skins panel opening and
// closing, a game started from the locked-skin popup) as events the screens listen to.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Animator;
}

namespace hexfall {

class ButtonController;

class UIManager : public engine::Component {
public:
    using UIManagerDelegate = engine::Event<>;

    /// The skins menu button area; bool "Showed".
    engine::Animator* skinsAnimator = nullptr;
    /// The skins panel's close button.
    ButtonController* closeSkinsButton = nullptr;

    UIManagerDelegate OnSkinPanelShown;
    UIManagerDelegate OnSkinPanelHidden;
    UIManagerDelegate OnHomePlay;

    void ShowSkinsMenu();
    void HideSkinsMenu();
    void HomePlay();
    /// For a scene control: plays the close button's click when `clicked`, then hides the
    /// close button and the skins menu area.
    void HideSkinsMenu(bool clicked);
};

}  // namespace hexfall
