/*
 * Turns touches, or the pointer in frames without touches, into button-down and button-up events.
 * `Awake` looks up the rectangle and the button, and `Update` reads the input and calls `Press` or
 * `Release`. Both share `down`, which lets a press start only while the control is up and a
 * release follow only while it is held.
 */
#include "framework/ui/QXButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Touch.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace Vellum::UI {

void QXButton::Awake() {
    rectTransform = GetGameObject().GetComponent<engine::ui::RectTransform>();
    buttonUI = GetGameObject().GetComponent<engine::ui::Button>();
}

bool QXButton::Interactable() const {
    // A missing button counts as not interactable, so no press can start without one.
    const engine::ui::Button* button = buttonUI.GetLive();
    return button && button->Interactable();
}

void QXButton::SetInteractable(bool value) {
    if (engine::ui::Button* button = buttonUI.GetLive()) button->SetInteractable(value);
}

bool QXButton::Inside(engine::Vec2 screenPoint) const {
    const engine::ui::RectTransform* rect = rectTransform.GetLive();
    return rect && rect->ContainsScreenPoint(screenPoint);
}

void QXButton::Press() {
    // Changed before the event is raised, so whatever a listener triggers already meets the new
    // state.
    down = true;
    OnButtonDown.Raise(*this);
}

void QXButton::Release() {
    down = false;
    OnButtonUp.Raise(*this);
}

void QXButton::Update() {
    // Parts added after this component are picked up on its first frames.
    if (!rectTransform.GetLive() || !buttonUI.GetLive()) Awake();
    const engine::InputSystem* input = GetScene().GetSystem<engine::InputSystem>();
    if (!input) return;
    const auto& touches = input->Touches();
    if (!touches.empty()) {
        for (const engine::Touch& touch : touches) {
            switch (touch.phase) {
                case engine::TouchPhase::Began:
                    // A second finger that lands while the control is held is ignored, and
                    // `touchId` keeps naming the first.
                    if (Inside(touch.position) && Interactable() && !down) {
                        touchId = touch.fingerId;
                        Press();
                    }
                    break;
                case engine::TouchPhase::Ended:
                // A touch the system took away must not leave the control held for good.
                case engine::TouchPhase::Canceled:
                    // Only the finger that pressed can release, and where it lifts doesn't matter:
                    // sliding off the control still ends in a release. If finger 2 pressed, finger
                    // 5 ending changes nothing.
                    if (touch.fingerId == touchId && down && Interactable()) Release();
                    break;
                default:
                    break;
            }
        }
        // With touches present the pointer is not looked at, so one frame never handles both.
        return;
    }
    if (input->PointerPressed() && Inside(input->PointerPosition()) && Interactable() && !down) {
        Press();
    } else if (input->PointerReleased() && down && Interactable()) {
        Release();
    }
}

}  // namespace Vellum::UI
