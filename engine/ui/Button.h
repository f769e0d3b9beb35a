#pragma once
// A pressable control: a press and a release over the same button is a click, raised as OnClick
// while the button is interactable. A release elsewhere, or a press that began elsewhere, is no
// click.

#include <string>
#include <utility>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

/// What a keycap beside a button says, for the keyboard and for a pad.
struct KeyPrompt {
    std::string key;
    std::string pad;

    bool Empty() const { return key.empty() && pad.empty(); }
};

class Button : public Selectable {
public:
    /// Raised during the input stage of the frame, before any Update.
    Event<> OnClick;

    void OnPointerClick(const PointerEvent& event) override;
    /// Raises OnClick as a click would, when interactable (for keyboard shortcuts and bots).
    void Press();

    /// Left or Right while the focus is on this button: a control that takes them (a slider)
    /// answers true and the focus stays.
    virtual bool NavigateSideways(int direction) {
        (void)direction;
        return false;
    }
    /// Left and Right change this control's value (its keycap says so).
    virtual bool AdjustsSideways() const { return false; }

    /// Escape or pad B presses this button while it is reachable: the screen's way back.
    bool IsBackAction() const { return backAction; }
    void SetBackAction(bool value) { backAction = value; }
    /// Off for a button keys and pads never move the focus to (a developers' tool).
    bool IsFocusable() const { return focusable; }
    void SetFocusable(bool value) { focusable = value; }
    /// Takes the keyboard focus first when its screen opens.
    bool IsDefaultFocus() const { return defaultFocus; }
    void SetDefaultFocus(bool value) { defaultFocus = value; }
    /// A key of its own that presses this button anywhere (the booster's B), shown beside it.
    const KeyPrompt& Prompt() const { return prompt; }
    void SetPrompt(KeyPrompt value) { prompt = std::move(value); }

private:
    KeyPrompt prompt;
    bool backAction = false;
    bool defaultFocus = false;
    bool focusable = true;
};

}  // namespace engine::ui
