#pragma once
// A text label inside its rectangle: font size (canvas units), colour, style, alignment in the
// rectangle, wrapping at the rectangle's width, and rich-text colour tags (<color=#RRGGBB>…
// </color>, <b>…</b>). Outline and Shadow components on the same object become the glyphs'
// outline and shadow. Glyphs are drawn by the renderer at the size they take on screen.
//
// What is drawn is the text translated through the UI system's text table (the English text
// itself when there is none). A translation that does not fit the rectangle at the label's size
// is drawn smaller, down to 80 % of it, before it wraps.

#include <string>
#include <string_view>

#include "engine/render/TextStyle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

class Text : public Graphic {
public:
    /// The text as the game set it (English); logs and tests read this one.
    const std::string& GetText() const { return text; }
    /// What the player reads: the translation of GetText() in the current language.
    const std::string& DisplayText() const;
    /// Font size the translation is drawn at (the label's size, or less for a long translation).
    float DisplayFontSize() const;
    /// Off for what is never translated: log lines, typed text, names.
    bool Translatable() const { return translatable; }
    void SetTranslatable(bool value) { translatable = value; }
    void SetText(std::string value) { text = std::move(value); }
    float FontSize() const { return fontSize; }
    /// Canvas units; values below 1 are raised to 1.
    void SetFontSize(float value) { fontSize = value < 1.0f ? 1.0f : value; }
    FontStyle GetFontStyle() const { return fontStyle; }
    void SetFontStyle(FontStyle value) { fontStyle = value; }
    TextAnchor Alignment() const { return alignment; }
    void SetAlignment(TextAnchor value) { alignment = value; }
    bool RichText() const { return richText; }
    void SetRichText(bool value) { richText = value; }
    /// Wrap lines at the rectangle's width (otherwise they run past it).
    bool Wrap() const { return wrap; }
    void SetWrap(bool value) { wrap = value; }
    float LineSpacing() const { return lineSpacing; }
    void SetLineSpacing(float value) { lineSpacing = value; }

    /// The look as drawn now: draw colour, alignment, wrapping width and effects.
    TextStyle Style() const;
    /// Unwrapped width of the text.
    float PreferredWidth() const;
    /// Height of the text wrapped at the current rectangle width (when wrapping).
    float PreferredHeight() const;
    float PreferredSize(int axis) const override;
    /// Size of `value` laid out in this label's style (wrapped when the label wraps).
    TextMetrics Measure(std::string_view value) const;

    void Draw(UIDrawList& list, const Affine2& toScreen) const override;

    /// Smallest share of the font size a translation is shrunk to before it must wrap.
    static constexpr float MIN_FIT_SCALE = 0.8f;

private:
    void RefreshDisplay() const;

    std::string text;
    bool translatable = true;
    // The translation and its fitted size, kept until the text, the language or the box change.
    mutable std::string display;
    mutable std::string displaySource;
    mutable unsigned displayGeneration = 0;
    mutable Vec2 displayBox;
    mutable float displayFontSize = 0.0f;
    mutable float displayScale = 1.0f;
    mutable bool displayValid = false;
    float fontSize = 36.0f;
    FontStyle fontStyle = FontStyle::Regular;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool richText = true;
    bool wrap = true;
    float lineSpacing = 1.0f;
};

}  // namespace engine::ui
