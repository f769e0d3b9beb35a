#pragma once
// A press-and-release button for controls that act while held: it reports the touch going down
// on it and the same touch coming up (wherever it is then) as two events, instead of a click.
// Only the finger that pressed it can release it; other fingers are ignored while it is held.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine::ui {
class Button;
class RectTransform;
}  // namespace engine::ui

namespace Vellum::UI {

class QXButton : public engine::Component {
public:
    using ButtonTouchedDelegate = std::function<void(QXButton&)>;

    /// Finds the rectangle and the UI button on this object.
    void Awake() override;
    void Update() override;

    /// The UI button's interactable flag; false without a UI button (then setting does nothing).
    bool Interactable() const;
    void SetInteractable(bool value);
    engine::ui::Button* ButtonUI() const { return buttonUI.GetLive(); }
    bool IsDown() const { return down; }
    /// Finger id of the touch holding the button, or -1 (a press of the pointer keeps the last).
    int TouchId() const { return touchId; }

    engine::Event<QXButton&> OnButtonDown;
    engine::Event<QXButton&> OnButtonUp;

private:
    /// The screen point, taken into the button's own space, lies in its rectangle.
    bool Inside(engine::Vec2 screenPoint) const;
    void Press();
    void Release();

    engine::Handle<engine::ui::RectTransform> rectTransform;
    engine::Handle<engine::ui::Button> buttonUI;
    bool down = false;
    int touchId = -1;
};

}  // namespace Vellum::UI
