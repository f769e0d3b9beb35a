// The game in each of its languages, laid out by the real renderer and its fonts: every label of
// every screen and popup fits its box and runs into no other label of its screen; every
// achievement's text and every label has its translation, in glyphs the game's fonts have.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <set>
#include <string>

#include "app/run/GameApp.h"
#include "app/scene/AppContext.h"
#include "app/scene/GameScene.h"
#include "engine/assets/Assets.h"
#include "engine/render/GlyphCoverage.h"
#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/core/Scene.h"
#include "engine/platform/FakePlatform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DeviceText.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Keycaps.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextTable.h"
#include "engine/ui/UISystem.h"
#include "screens/skins/AchievementPopupUI.h"
#include "screens/skins/HomeAchievementPopupUI.h"
#include "services/language/Languages.h"
#include "services/publishing/DizedavedaVEV.h"
#include "services/publishing/NativeApi.h"

namespace hexfall::test {
namespace {

class LanguagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        DizedavedaVEV::NativeLibrary::SetSearchFolders({HEXFALL_PUBLISHER_DIR});
        DizedavedaVEV::DizedavedaVEV::Shutdown();
        options.headless = true;
        engine::HostSettings settings;
        settings.seed = 5;
        host = std::make_unique<engine::Host>(settings);
        AddEngineSystems(*host, options);
        view = platform.View();
        context = std::make_unique<AppContext>(AppContext{options, view, *host, true});
        host->GetScene().Build([&](engine::Scene& s) { BuildGameScene(s, *context); });
        ui = host->GetScene().GetSystem<engine::ui::UISystem>();
        for (int i = 0; i < 3; ++i) host->RunFrame();
    }

    std::vector<engine::ui::Text*> Labels() {
        return host->GetScene().FindObjectsOfType<engine::ui::Text>(true);
    }

    Options options;
    engine::FakePlatform platform;
    engine::Platform view;
    std::unique_ptr<engine::Host> host;
    std::unique_ptr<AppContext> context;
    engine::ui::UISystem* ui = nullptr;

    /// Labels whose translation runs out of their box: what and by how much.
    std::vector<std::string> Overflows(const std::vector<engine::ui::Text*>& labels) {
        std::vector<std::string> found;
        for (engine::ui::Text* t : labels) {
            const std::string& shown = t->DisplayText();
            const auto* rect = t->GetRectTransform();
            if (!t->Translatable() || shown.empty() || !rect) continue;
            const engine::Vec2 box = rect->Size();
            if (box.x <= 0.0f || box.y <= 0.0f) continue;
            const engine::TextMetrics m = t->Measure(shown);
            // Every label keeps to its width (a word too long to wrap would be cut) and height.
            const bool wide = m.width > box.x * 1.04f + 2.0f;
            const bool tall = m.height > box.y * 1.15f + 4.0f;
            if (wide || tall)
                found.push_back(Path(*t) + " \"" + shown + "\" " + std::to_string(m.lineCount) + " lines at " +
                                std::to_string(t->DisplayFontSize()) + ", " + std::to_string(m.width) +
                                "x" + std::to_string(m.height) + " in " + std::to_string(box.x) +
                                "x" + std::to_string(box.y));
        }
        return found;
    }
    /// Where the label's ink is on the screen: its measured text placed in its box as aligned.
    static engine::RectF InkRect(const engine::ui::Text& t) {
        const auto* rect = t.GetRectTransform();
        const engine::Vec2 box = rect->Size();
        const engine::RectF bounds = rect->WorldBounds();
        const engine::Vec2 lo{bounds.x, bounds.y}, hi{bounds.Right(), bounds.Top()};
        const engine::TextStyle style = t.Style();
        const engine::TextMetrics m = t.Measure(t.DisplayText());
        const float sx = (hi.x - lo.x) / box.x, sy = (hi.y - lo.y) / box.y;
        const float w = std::min(m.width, box.x) * sx, h = std::min(m.height, box.y) * sy;
        const float x = style.horizontalAlign == engine::HorizontalAlign::Left    ? lo.x
                        : style.horizontalAlign == engine::HorizontalAlign::Right ? hi.x - w
                                                                                   : (lo.x + hi.x - w) * 0.5f;
        const float y = style.verticalAlign == engine::VerticalAlign::Bottom ? lo.y
                        : style.verticalAlign == engine::VerticalAlign::Top  ? hi.y - h
                                                                              : (lo.y + hi.y - h) * 0.5f;
        return {x, y, w, h};
    }
    /// The screen or popup a label belongs to: the child of its canvas that holds it.
    static const engine::Transform* ScreenOf(const engine::ui::Text& t) {
        const engine::Transform* at = &t.GetTransform();
        while (at->Parent() && at->Parent()->Parent() &&
               !at->Parent()->GetGameObject().GetComponent<engine::ui::Canvas>())
            at = at->Parent();
        return at;
    }
    /// Pairs of labels of one screen whose ink runs into each other.
    std::vector<std::string> Overlaps(const std::vector<engine::ui::Text*>& labels) {
        std::vector<engine::ui::Text*> shown;
        for (engine::ui::Text* t : labels) {
            const auto* rect = t->GetRectTransform();
            // Labels of one state of a screen (a hidden tab, a button that stands in for
            // another) are switched off with it.
            if (t->GetGameObject().ActiveInHierarchy() && !t->DisplayText().empty() && rect &&
                rect->Size().x > 0.0f && rect->Size().y > 0.0f)
                shown.push_back(t);
        }
        std::vector<std::string> found;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                if (ScreenOf(*shown[i]) != ScreenOf(*shown[j])) continue;
                const engine::RectF a = InkRect(*shown[i]), b = InkRect(*shown[j]);
                // A pixel or two of touching glyph boxes is no overlap a player sees.
                const float slack = 2.0f;
                const bool apart = a.x + a.width <= b.x + slack || b.x + b.width <= a.x + slack ||
                                   a.y + a.height <= b.y + slack || b.y + b.height <= a.y + slack;
                if (!apart)
                    found.push_back(Path(*shown[i]) + " \"" + shown[i]->DisplayText() + "\" and " +
                                    Path(*shown[j]) + " \"" + shown[j]->DisplayText() + "\"");
            }
        }
        return found;
    }
    static std::string Path(const engine::ui::Text& t) {
        std::string path;
        for (const engine::Transform* at = &t.GetTransform(); at; at = at->Parent())
            path = at->GetGameObject().Name() + (path.empty() ? "" : "/") + path;
        return path;
    }
    void UseLanguage(const std::string& code) {
        auto table = Languages::Load(files, code);
        ASSERT_TRUE(table) << table.Error();
        ui->SetTextTable(table.Value());
    }
    /// The achievements' texts, as the skins' popups show them.
    std::vector<std::string> AchievementTexts() {
        std::vector<std::string> texts;
        auto all = files.LoadJsonFolder("Achievements");
        EXPECT_TRUE(all) << all.Error();
        if (all)
            for (const auto& a : all.Value()) texts.push_back(a.json.Value().at("description"));
        return texts;
    }

    engine::Assets files{engine::Assets::DefaultRoot()};
};

class EveryLanguage : public LanguagesTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(EveryLanguage, EveryLabelOfEveryScreenFitsItsBox) {
    UseLanguage(GetParam());
    host->RunFrame();
    const std::vector<std::string> overflows = Overflows(Labels());
    EXPECT_TRUE(overflows.empty()) << ::testing::PrintToString(overflows);
    const std::vector<std::string> overlaps = Overlaps(Labels());
    EXPECT_TRUE(overlaps.empty()) << ::testing::PrintToString(overlaps);
    // What a label says for keys or a pad fits where the pointer's text does.
    for (auto* says : host->GetScene().FindObjectsOfType<engine::ui::DeviceText>(true)) {
        for (engine::InputDevice device : {engine::InputDevice::Keyboard, engine::InputDevice::Gamepad}) {
            says->Show(device);
            const std::vector<std::string> more = Overflows({says->label});
            EXPECT_TRUE(more.empty()) << ::testing::PrintToString(more);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, EveryLanguage, ::testing::ValuesIn(Languages::Codes()),
                         [](const auto& info) { return info.param; });

TEST_F(LanguagesTest, EveryTableTranslatesTheGamesTextsInGlyphsItsFontsHave) {
    std::vector<std::string> texts = AchievementTexts();
    for (auto* t : Labels()) {
        const std::string& text = t->GetText();
        const bool words = std::any_of(text.begin(), text.end(),
                                       [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
        // The game's name is the same in every language.
        if (t->Translatable() && words && text != "HEXFALL") texts.push_back(text);
    }
    for (auto* says : host->GetScene().FindObjectsOfType<engine::ui::DeviceText>(true))
        texts.insert(texts.end(), {says->keys, says->pad});
    // Texts the screens put in their labels only when they show.
    texts.insert(texts.end(), {AchievementPopupUI::BALL_TITLE, AchievementPopupUI::THEME_TITLE,
                               HomeAchievementPopupUI::BALL_TITLE, HomeAchievementPopupUI::THEME_TITLE,
                               "CONTINUE \u00b7 WAVE 12", "TODAY WAVE 7"});
    for (const std::string& code : Languages::Codes()) {
        if (code == Languages::ENGLISH) continue;
        auto table = Languages::Load(files, code);
        ASSERT_TRUE(table) << table.Error();
        for (const std::string& text : texts)
            EXPECT_TRUE(table.Value()->Knows(text)) << code << " has no \"" << text << "\"";
        for (const std::string& translation : table.Value()->Translations())
            for (engine::FontStyle style : {engine::FontStyle::Regular, engine::FontStyle::Bold})
                EXPECT_TRUE(engine::MissingGlyphs(translation, style).empty())
                    << code << ": \"" << translation << "\" has a letter the font lacks";
    }
}

TEST_F(LanguagesTest, EveryKeycapsLabelIsInTheBoldFont) {
    std::vector<engine::ui::KeyPrompt> prompts = {engine::ui::Keycaps::CONFIRM, engine::ui::Keycaps::BACK,
                                                  engine::ui::Keycaps::SIDEWAYS};
    for (auto* b : host->GetScene().FindObjectsOfType<engine::ui::Button>(true))
        if (!b->Prompt().Empty()) prompts.push_back(b->Prompt());
    ASSERT_GT(prompts.size(), 3u) << "the booster and pause have keys of their own";
    for (const engine::ui::KeyPrompt& p : prompts)
        for (const std::string& label : {p.key, p.pad})
            EXPECT_TRUE(engine::MissingGlyphs(label, engine::FontStyle::Bold).empty()) << label;
}

}  // namespace
}  // namespace hexfall::test
