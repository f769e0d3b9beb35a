/*
 * Turns a label's source text into what is shown: translated if a table is available, and shrunk
 * when the translation is too wide. RefreshDisplay caches the string and its scale, Style()
 * applies that scale, and measuring and drawing share the resulting style. Without a UI system,
 * widths and heights are estimated.
 */
#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextTable.h"
#include "engine/ui/UIEffects.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

namespace {
HorizontalAlign Horizontal(TextAnchor a) {
    // Relies on TextAnchor listing three columns per row, top row first: MiddleRight is 5, so 5 %
    // 3 = 2 means right and 5 / 3 = 1 means middle. Reordering the enum would break both
    // functions.
    switch (static_cast<int>(a) % 3) {
        case 0:
            return HorizontalAlign::Left;
        case 1:
            return HorizontalAlign::Center;
        default:
            return HorizontalAlign::Right;
    }
}
VerticalAlign Vertical(TextAnchor a) {
    switch (static_cast<int>(a) / 3) {
        case 0:
            return VerticalAlign::Top;
        case 1:
            return VerticalAlign::Middle;
        default:
            return VerticalAlign::Bottom;
    }
}
}  // namespace

void Text::RefreshDisplay() const {
    const UISystem* system = System();
    const TextTable* table = translatable && system ? system->GetTextTable() : nullptr;
    const unsigned generation = system ? system->TextGeneration() : 0;
    const RectTransform* rect = GetRectTransform();
    const Vec2 box = rect ? rect->Size() : Vec2{};
    // The box size and font size are part of the key because the fitted scale depends on them, not
    // only on the string.
    if (displayValid && displaySource == text && displayGeneration == generation &&
        displayBox == box && displayFontSize == fontSize)
        return;
    // Set before the loop below, since Style() applies displayScale only once this is true.
    displayValid = true;
    displaySource = text;
    displayGeneration = generation;
    displayBox = box;
    displayFontSize = fontSize;
    displayScale = 1.0f;
    display = table ? table->Translate(text) : text;
    // English keeps its look; a translation that overflows its box shrinks a little first.
    if (display == text || box.x <= 0.0f || box.y <= 0.0f) return;
    // As the style asks: smaller first, down to MIN_FIT_SCALE, and only then on more lines.
    for (float scale = 1.0f; scale >= MIN_FIT_SCALE - 1e-4f; scale -= 0.05f) {
        displayScale = scale;
        TextStyle style = Style();
        // Zero means unbounded, so the text is measured without wrapping and compared with the box
        // width.
        style.maxWidth = 0.0f;
        const float width =
            system ? const_cast<UISystem*>(system)
                         ->MeasureText(display, style, UISystem::LocalToScreen(GetTransform()))
                         .width
                   : UISystem::EstimateText(display, style).width;
        if (width <= box.x) return;
    }
    displayScale = MIN_FIT_SCALE;
}

const std::string& Text::DisplayText() const {
    RefreshDisplay();
    return display;
}

float Text::DisplayFontSize() const {
    RefreshDisplay();
    return fontSize * displayScale;
}

TextStyle Text::Style() const {
    TextStyle style;
    style.fontSize = fontSize * (displayValid ? displayScale : 1.0f);
    style.color = DrawColor();
    style.fontStyle = fontStyle;
    style.horizontalAlign = Horizontal(alignment);
    style.verticalAlign = Vertical(alignment);
    style.richText = richText;
    style.lineSpacing = lineSpacing;
    if (wrap) {
        if (const RectTransform* rect = GetRectTransform()) {
            float width = rect->Size().x;
            // A zero-width box would wrap every word onto its own line; treat it as unbounded.
            style.maxWidth = width > 0.0f ? width : 0.0f;
        }
    }
    // Runs last, so the assignments above cannot overwrite what the effects set.
    ApplyTextEffects(GetGameObject(), style);
    return style;
}

TextMetrics Text::Measure(std::string_view value) const {
    TextStyle style = Style();
    if (UISystem* system = System())
        return system->MeasureText(value, style, UISystem::LocalToScreen(GetTransform()));
    return UISystem::EstimateText(value, style);
}

float Text::PreferredWidth() const {
    TextStyle style = Style();
    // Otherwise a wrapping label would be measured against its present box instead of the width it
    // wants.
    style.maxWidth = 0.0f;
    if (UISystem* system = System())
        return system->MeasureText(DisplayText(), style, UISystem::LocalToScreen(GetTransform()))
            .width;
    return UISystem::EstimateText(DisplayText(), style).width;
}

float Text::PreferredHeight() const {
    // Measure keeps the wrap width, so a wrapped label's height follows its current width.
    return Measure(DisplayText()).height;
}

float Text::PreferredSize(int axis) const {
    return axis == 0 ? PreferredWidth() : PreferredHeight();
}

void Text::Draw(UIDrawList& list, const Affine2& toScreen) const {
    if (text.empty()) return;
    const RectTransform* rect = GetRectTransform();
    if (!rect) return;
    // Must come before Style(), so that the font size matches the string and box drawn now.
    RefreshDisplay();
    TextStyle style = Style();
    // Transparent letters alone do not skip the label, as its shadow may still show.
    if (style.color.a <= 0.0f && style.shadowColor.a <= 0.0f) return;
    UIDrawCommand& cmd = list.Add();
    cmd.kind = UIDrawCommand::Kind::Text;
    cmd.source = this;
    cmd.text = display;
    cmd.style = style;
    cmd.box = rect->Rect();
    cmd.toScreen = toScreen;
}

}  // namespace engine::ui
