/*
 * Drives a text field with scripted clicks, typing and key presses, then checks its text, caret,
 * focus, events and drawing. The fixture builds one field with a label and records three of its
 * events in vectors, which the tests compare with what they expect. Scripted input is consumed as
 * frames run, so a test first queues events and then runs as many frames as the script spans.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace engine::ui::test {
namespace {

class InputFieldFixture : public UiFixture {
protected:
    InputFieldFixture() {
        canvas = &MakeCanvas();
        GameObject& o = MakeElement("field", *canvas, {0, 0}, {400, 60});
        o.AddComponent<Image>();
        field = &o.AddComponent<InputField>();
        GameObject& label = MakeElement("text", o, {0, 0}, {380, 60});
        text = &label.AddComponent<Text>();
        // The label lies over 380 of the field's 400 units of width, so it must not be the target
        // that a click finds.
        text->SetRaycastTarget(false);
        field->SetTextComponent(text);
        subs.push_back(field->OnValueChanged.Subscribe(
            [this](const std::string& s) { changes.push_back(s); }));
        subs.push_back(
            field->OnSubmit.Subscribe([this](const std::string& s) { submits.push_back(s); }));
        subs.push_back(field->OnNavigationKey.Subscribe([this](Key k) { keys.push_back(k); }));
    }

    void ClickField() { Click(Screen({0, 0})); }

    GameObject* canvas = nullptr;
    InputField* field = nullptr;
    Text* text = nullptr;
    std::vector<std::string> changes, submits;
    std::vector<Key> keys;
    // Declared last and therefore destroyed first: the callbacks write to the vectors above, which
    // have to outlive the subscriptions.
    std::vector<ScopedSubscription> subs;
};

TEST_F(InputFieldFixture, ClickFocusesAndTypingGoesToTheCaret) {
    script->Type("abc");
    host.RunFrame();
    EXPECT_EQ(field->GetText(), "") << "not focused yet";
    ClickField();
    EXPECT_TRUE(field->IsFocused());
    EXPECT_TRUE(input->TextInputActive());

    // Five NextFrame calls make a script of six frames, hence RunFrames(6); the blank ones keep
    // the two presses of Left apart. The caret goes from 5 to 3, so X lands between the two l's.
    script->Type("h\xC3\xA9llo").NextFrame().PressKey(Key::Left).NextFrame().NextFrame();
    script->PressKey(Key::Left).NextFrame().NextFrame().Type("X");
    host.RunFrames(6);
    EXPECT_EQ(field->GetText(), "h\xC3\xA9lXlo");
    // Counted in characters: the accented letter takes two bytes but one step, so the caret is at
    // 4 where a byte offset would be 5.
    EXPECT_EQ(field->CaretPosition(), 4);
    EXPECT_EQ(text->GetText(), field->GetText()) << "the label shows the text";
    EXPECT_EQ(changes, (std::vector<std::string>{"h\xC3\xA9llo", "h\xC3\xA9lXlo"}));
}

TEST_F(InputFieldFixture, BackspaceAndDeleteRemoveWholeCharacters) {
    field->Focus();
    field->SetTextWithoutNotify("a\xC3\xA9\xE2\x82\xAC");  // a, e acute, euro sign
    // Backspace removes the three-byte euro sign, then Home and Delete remove the a. That leaves
    // the two-byte letter and makes two change events.
    script->PressKey(Key::Backspace).NextFrame().NextFrame().PressKey(Key::Home);
    script->NextFrame().NextFrame().PressKey(Key::Delete);
    host.RunFrames(5);
    EXPECT_EQ(field->GetText(), "\xC3\xA9");
    EXPECT_EQ(changes.size(), 2u) << "SetTextWithoutNotify raised nothing";
    script->PressKey(Key::Home).NextFrame().NextFrame().PressKey(Key::Backspace);
    host.RunFrames(3);
    EXPECT_EQ(field->GetText(), "\xC3\xA9") << "nothing before the caret";
}

TEST_F(InputFieldFixture, ReturnSubmitsAndNavigationKeysArePassedOn) {
    field->Focus();
    script->Type("end").NextFrame().PressKey(Key::Return).NextFrame().NextFrame();
    // Tab and Up are still reported after Return, so submitting does not end the editing, and
    // Return itself is not among the navigation keys.
    script->PressKey(Key::Tab).NextFrame().NextFrame().PressKey(Key::Up).NextFrame().NextFrame();
    script->PressKey(Key::Escape);
    host.RunFrames(8);
    EXPECT_EQ(submits, (std::vector<std::string>{"end"}));
    EXPECT_EQ(keys, (std::vector<Key>{Key::Tab, Key::Up, Key::Escape}));
    EXPECT_FALSE(field->IsFocused()) << "Escape ends the editing";
}

TEST_F(InputFieldFixture, ControlCharactersAndTheLimitAreRespected) {
    field->SetCharacterLimit(4);
    field->Focus();
    // Tab and newline are dropped without using up the limit, so c and d still fit.
    script->Type("ab\t\ncdef");
    host.RunFrame();
    EXPECT_EQ(field->GetText(), "abcd");
    field->SetText("123456");
    EXPECT_EQ(field->GetText(), "1234");
}

TEST_F(InputFieldFixture, PressElsewhereOrDeactivationTakesTheFocus) {
    std::vector<std::string> ended;
    auto sub = field->OnEndEdit.Subscribe([&](const std::string& s) { ended.push_back(s); });
    ClickField();
    ASSERT_TRUE(field->IsFocused());
    // 500 units above the centre, far outside a field that reaches only 30 units up.
    Click(Screen({0, 500}));
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(input->TextInputActive());

    ClickField();
    field->GetGameObject().SetActive(false);
    host.RunFrame();
    EXPECT_FALSE(field->IsFocused());
    // One end for the press elsewhere and one for the deactivation.
    EXPECT_EQ(ended.size(), 2u);

    field->GetGameObject().SetActive(true);
    field->SetInteractable(false);
    ClickField();
    EXPECT_FALSE(field->IsFocused()) << "a disabled field takes no focus";
}

TEST_F(InputFieldFixture, FocusedFieldDrawsACaretAfterItsText) {
    field->Focus();
    // Without blinking, the caret's presence in the draw list does not depend on the time.
    field->SetCaretBlinkRate(0.0f);
    ui->BuildDrawList();
    const auto& commands = ui->DrawList().Commands();
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back().source, nullptr) << "the caret comes last";
    EXPECT_EQ(commands.back().mesh.vertices.size(), 4u);
    field->ReleaseFocus();
    ui->BuildDrawList();
    for (const auto& c : ui->DrawList().Commands()) EXPECT_NE(c.source, nullptr);
}

}  // namespace
}  // namespace engine::ui::test
