#pragma once
// A one-line text entry. A click focuses it (one field has the focus at a time; a press
// elsewhere takes it away); while focused, typed text goes in at the caret, Backspace and Delete
// remove the character before or after it, Left, Right, Home and End move it, Return submits,
// and Tab, Up, Down and Escape are passed on to whoever listens (Escape also ends the editing).
// The caret and the character limit count characters (UTF-8 code points), not bytes.

#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/input/Key.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {
class InputSystem;
}

namespace engine::ui {

class UIDrawList;

class InputField : public Selectable {
public:
    const std::string& GetText() const { return text; }
    /// Replaces the text (caret to the end) and raises OnValueChanged when it changed.
    void SetText(std::string value);
    /// Replaces the text without raising anything.
    void SetTextWithoutNotify(std::string value);

    /// The label that shows the text; the field writes into it.
    Text* TextComponent() const { return textComponent.Get(); }
    void SetTextComponent(Text* value);
    /// Shown while the text is empty.
    Graphic* Placeholder() const { return placeholder.Get(); }
    void SetPlaceholder(Graphic* value);

    /// Characters allowed; 0 for no limit.
    int CharacterLimit() const { return characterLimit; }
    void SetCharacterLimit(int value) { characterLimit = value < 0 ? 0 : value; }
    /// Caret position in characters from the start.
    int CaretPosition() const;
    void SetCaretPosition(int characters);
    Color CaretColor() const { return caretColor; }
    void SetCaretColor(Color value) { caretColor = value; }
    /// Seconds per blink cycle; 0 keeps the caret on.
    float CaretBlinkRate() const { return caretBlinkRate; }
    void SetCaretBlinkRate(float value) { caretBlinkRate = value < 0.0f ? 0.0f : value; }

    bool IsFocused() const;
    /// Takes the focus (as a click would), when interactable.
    void Focus();
    void ReleaseFocus();

    /// New text after an edit or SetText.
    Event<const std::string&> OnValueChanged;
    /// Return was pressed while focused.
    Event<const std::string&> OnSubmit;
    /// The focus left the field.
    Event<const std::string&> OnEndEdit;
    /// Tab, Up, Down or Escape pressed while focused.
    Event<Key> OnNavigationKey;

    void Start() override;
    void OnDisable() override;
    void OnPointerClick(const PointerEvent& event) override;

    /// Called by the UI system once per frame while focused.
    void ProcessInput(const InputSystem& input);
    /// Called by the UI system after drawing the field, while focused.
    void DrawCaret(UIDrawList& list) const;
    /// The UI system's focus changed to or away from this field.
    void OnFocusChanged(bool focused);

private:
    void Refresh();
    bool Insert(std::string_view typed);
    int CharacterCount() const;

    std::string text;
    std::size_t caret = 0;  // byte offset, always on a character boundary
    Handle<Text> textComponent;
    Handle<Graphic> placeholder;
    int characterLimit = 0;
    Color caretColor{0.2f, 0.2f, 0.2f, 1.0f};
    float caretBlinkRate = 1.0f;
    float focusTime = 0.0f;
};

}  // namespace engine::ui
