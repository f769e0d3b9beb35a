/*
 * Edits one line of UTF-8 text held as a string with a byte-offset caret, and mirrors it into a
 * label and a placeholder. Changes made from code and changes typed by the player both end in
 * Refresh, which brings those two up to date. The focus itself is held by the scene's UISystem:
 * the field asks for it or gives it up there and learns the outcome through OnFocusChanged. While
 * focused, ProcessInput applies one frame's typing and keys and raises the events, and DrawCaret
 * adds the blinking bar.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/FrameClock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/Utf8.h"

namespace engine::ui {

void InputField::SetText(std::string value) {
    // Compared first, because the next line moves value away.
    bool changed = value != text;
    SetTextWithoutNotify(std::move(value));
    if (changed) OnValueChanged.Raise(text);
}

void InputField::SetTextWithoutNotify(std::string value) {
    text = std::move(value);
    // The limit counts characters but resize takes bytes: with a limit of 3, "aébc" (5 bytes) is
    // cut at byte 4, leaving "aéb".
    if (characterLimit > 0 && CharacterCount() > characterLimit)
        text.resize(utf8::OffsetOf(text, characterLimit));
    caret = text.size();
    Refresh();
}

void InputField::SetTextComponent(Text* value) {
    textComponent = value;
    // What the player types is shown as typed.
    if (value) value->SetTranslatable(false);
    Refresh();
}

void InputField::SetPlaceholder(Graphic* value) {
    placeholder = value;
    Refresh();
}

int InputField::CharacterCount() const {
    return utf8::Count(text);
}

int InputField::CaretPosition() const {
    return utf8::Count(std::string_view(text).substr(0, caret));
}

void InputField::SetCaretPosition(int characters) {
    caret = utf8::OffsetOf(text, characters < 0 ? 0 : characters);
}

bool InputField::IsFocused() const {
    UISystem* system = GetScene().GetSystem<UISystem>();
    return system && system->FocusedField() == this;
}

void InputField::Focus() {
    if (!IsInteractable()) return;
    if (UISystem* system = GetScene().GetSystem<UISystem>()) system->SetFocus(this);
}

void InputField::ReleaseFocus() {
    UISystem* system = GetScene().GetSystem<UISystem>();
    // Checking the owner first keeps a field without the focus, such as one being disabled, from
    // clearing another field's.
    if (system && system->FocusedField() == this) system->SetFocus(nullptr);
}

void InputField::OnFocusChanged(bool focused) {
    if (focused) {
        // Restarting the blink here shows the caret at once.
        focusTime = Clock().UnscaledTime();
        caret = text.size();
    } else {
        OnEndEdit.Raise(text);
    }
}

void InputField::Start() {
    if (Text* t = textComponent.Get()) {
        t->SetRichText(false);
        t->SetWrap(false);
    }
    Refresh();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    ReleaseFocus();
}

void InputField::OnPointerClick(const PointerEvent& event) {
    (void)event;
    Focus();
}

void InputField::Refresh() {
    if (Text* t = textComponent.Get()) t->SetText(text);
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text.empty());
}

bool InputField::Insert(std::string_view typed) {
    bool changed = false;
    for (std::size_t i = 0; i < typed.size();) {
        std::size_t next = utf8::Next(typed, i);
        // The cast matters: where char is signed, the lead byte of "é" would be negative and pass
        // for a control character.
        auto lead = static_cast<unsigned char>(typed[i]);
        bool control = lead < 0x20 || lead == 0x7F;
        // Tested per character, so long input is cut: with a limit of 5 and 4 present, "xyz" adds
        // only "x".
        if (!control && (characterLimit == 0 || CharacterCount() < characterLimit)) {
            text.insert(caret, typed.substr(i, next - i));
            caret += next - i;
            changed = true;
        }
        i = next;
    }
    return changed;
}

void InputField::ProcessInput(const InputSystem& input) {
    if (!IsInteractable()) {
        ReleaseFocus();
        return;
    }
    // Typed text goes in before the editing keys, so a Backspace in the same frame removes the
    // last character typed.
    bool changed = Insert(input.TextInput());
    if (input.KeyPressed(Key::Backspace) && caret > 0) {
        std::size_t from = utf8::Previous(text, caret);
        text.erase(from, caret - from);
        caret = from;
        changed = true;
    }
    if (input.KeyPressed(Key::Delete) && caret < text.size()) {
        text.erase(caret, utf8::Next(text, caret) - caret);
        changed = true;
    }
    if (input.KeyPressed(Key::Left)) caret = utf8::Previous(text, caret);
    if (input.KeyPressed(Key::Right)) caret = utf8::Next(text, caret);
    if (input.KeyPressed(Key::Home)) caret = 0;
    if (input.KeyPressed(Key::End)) caret = text.size();
    // Several edits in one frame raise a single event, after the label is updated and before
    // OnSubmit.
    if (changed) {
        Refresh();
        focusTime = Clock().UnscaledTime();  // the caret stays lit while typing
        OnValueChanged.Raise(text);
    }
    if (input.KeyPressed(Key::Return)) OnSubmit.Raise(text);
    for (Key key : {Key::Tab, Key::Up, Key::Down, Key::Escape}) {
        if (input.KeyPressed(key)) OnNavigationKey.Raise(key);
    }
    // Comes after the loop, so listeners hear Escape before the field gives up the focus.
    if (input.KeyPressed(Key::Escape)) ReleaseFocus();
}

void InputField::DrawCaret(UIDrawList& list) const {
    const Text* label = textComponent.Get();
    if (!label || !label->GetGameObject().ActiveInHierarchy()) return;
    if (caretBlinkRate > 0.0f) {
        // With a rate of 1, the caret is lit for the first half second and dark for the next.
        float phase = std::fmod(Clock().UnscaledTime() - focusTime, caretBlinkRate);
        if (phase > caretBlinkRate * 0.5f) return;
    }
    const RectTransform* rect = label->GetRectTransform();
    if (!rect) return;
    RectF box = rect->Rect();
    float full = label->Measure(text).width;
    float before = label->Measure(std::string_view(text).substr(0, caret)).width;
    float lineHeight = label->FontSize() * 1.2f;
    // Relies on the alignment values running left to right, then top to bottom: 5 gives column 2,
    // row 1, the right edge at middle height.
    int column = static_cast<int>(label->Alignment()) % 3;
    int row = static_cast<int>(label->Alignment()) / 3;
    // Start of the whole line; the caret adds the width before it. Centred on 200, a 100-wide text
    // starts at 150, and 40 before the caret puts it at 190.
    float left = column == 0   ? box.x
                 : column == 1 ? box.Center().x - full * 0.5f
                               : box.Right() - full;
    float bottom = row == 0   ? box.Top() - lineHeight
                   : row == 1 ? box.Center().y - lineHeight * 0.5f
                              : box.y;
    float width = std::fmax(2.0f, label->FontSize() * 0.08f);
    UIMesh mesh;
    Color c = caretColor;
    c.a *= label->DrawColor().a;
    mesh.AddQuad({left + before, bottom, width, lineHeight}, {0, 0, 1, 1}, c);
    // The quad was built in the label's local space, while the draw list takes screen positions.
    Affine2 toScreen = UISystem::LocalToScreen(label->GetTransform());
    for (Vertex& v : mesh.vertices) v.position = toScreen.Apply(v.position);
    UIDrawCommand& cmd = list.Add();
    cmd.kind = UIDrawCommand::Kind::Mesh;
    cmd.mesh = std::move(mesh);
}

}  // namespace engine::ui
