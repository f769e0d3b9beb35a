// A language's table: exact texts and texts with numbered holes come back translated, anything
// else unchanged; labels show the translation while the game keeps its English, and a long
// translation is drawn smaller before it would run out of its box.
#include <gtest/gtest.h>

#include <memory>

#include "UiFixture.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextTable.h"

namespace engine::ui::test {
namespace {

// The table the tests below share. The checks are EXPECT rather than ASSERT because a fatal
// assertion returns without a value, which a function returning a table cannot do.
TextTable French() {
    TextTable t;
    t.SetLanguage("fr");
    EXPECT_TRUE(t.Add("PLAY", "JOUER"));
    EXPECT_TRUE(t.Add("Reach wave {0}", "Atteindre la vague {0}"));
    // The holes swap places here: "4 / 21 skins" puts 4 in {0} and 21 in {1}, so the French reads
    // "21 skins, 4 débloqués".
    EXPECT_TRUE(t.Add("{0} / {1} skins", "{1} skins, {0} débloqués"));
    EXPECT_TRUE(t.Add("{0}  ·  STREAK {1}", "{0}  ·  SÉRIE {1}"));
    EXPECT_TRUE(t.Add("NEW TODAY", "NOUVEAU AUJOURD’HUI"));
    return t;
}

struct Case {
    const char* english;
    const char* french;
};

TEST(TextTable, TranslatesExactTextsAndFillsTheHoles) {
    const TextTable t = French();
    // In the streak row the text caught by {0}, "NEW TODAY", is itself a key and comes back
    // translated, while the 3 in {1} has no entry and stays. "PLAY " shows that one trailing space
    // is enough to miss an exact key.
    const Case cases[] = {{"PLAY", "JOUER"},
                          {"Reach wave 80", "Atteindre la vague 80"},
                          {"4 / 21 skins", "21 skins, 4 débloqués"},
                          {"Reach wave ", "Reach wave "},  // a hole takes at least a character
                          {"PLAY ", "PLAY "},
                          {"Neon", "Neon"},
                          {"NEW TODAY  ·  STREAK 3", "NOUVEAU AUJOURD’HUI  ·  SÉRIE 3"},
                          {"", ""}};
    for (const Case& c : cases) EXPECT_EQ(t.Translate(c.english), c.french) << c.english;
}

TEST(TextTable, RefusesATranslationWithAHoleItsKeyHasNot) {
    TextTable t;
    // {1} would have nothing to fill it, since the key only has {0}. The entry is dropped whole,
    // so the size stays 0.
    EXPECT_FALSE(t.Add("Reach wave {0}", "Vague {1}"));
    EXPECT_EQ(t.Size(), 0u);
}

TEST_F(UiFixture, LabelsShowTheTranslationAndShrinkALongOne) {
    GameObject& canvas = MakeCanvas();
    GameObject& o = MakeElement("label", canvas, {0, 0}, {300, 60});
    Text& label = o.AddComponent<Text>();
    label.SetText("PLAY");
    label.SetFontSize(40.0f);
    label.SetWrap(false);
    GameObject& typed = MakeElement("typed", canvas, {0, 200}, {300, 60});
    Text& line = typed.AddComponent<Text>();
    line.SetText("PLAY");
    // The same word as the label above, so only this flag can explain the different display text.
    line.SetTranslatable(false);

    auto table = std::make_shared<TextTable>(French());
    table->Add("SETTINGS", "PARAMÈTRES DU JEU ET DES SONS");
    ui->SetTextTable(table);
    EXPECT_EQ(label.GetText(), "PLAY") << "the game keeps its English";
    EXPECT_EQ(label.DisplayText(), "JOUER");
    EXPECT_EQ(line.DisplayText(), "PLAY");
    EXPECT_EQ(label.DisplayFontSize(), 40.0f) << "a translation that fits keeps the size";

    // With wrapping off, the long French line cannot break to fit the 300-wide box, so its font
    // must shrink, though never below 40 times MIN_FIT_SCALE; the 1e-3 allows for float rounding.
    label.SetText("SETTINGS");
    EXPECT_LT(label.DisplayFontSize(), 40.0f);
    EXPECT_GE(label.DisplayFontSize(), 40.0f * Text::MIN_FIT_SCALE - 1e-3f);

    ui->SetTextTable(nullptr);
    EXPECT_EQ(label.DisplayText(), "SETTINGS") << "back in English at once";
    EXPECT_EQ(label.DisplayFontSize(), 40.0f);
}

}  // namespace
}  // namespace engine::ui::test
