/*
 * Turns a label's settings into a TextStyle that serves both measuring and drawing, so wrapping
 * and effects agree between them. Style() is built anew on each call from the present rectangle
 * and draw colour. Measuring goes through the UI system when there is one and falls back to an
 * estimate; Draw() just queues a command.
 */
#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEffects.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

namespace {
HorizontalAlign Horizontal(TextAnchor a) {
    // Relies on TextAnchor being numbered row by row, three to a row: 4 gives 4 % 3 = 1 (Center)
    // here and 4 / 3 = 1 (Middle) in Vertical(). Reordering the enum breaks both.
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

TextStyle Text::Style() const {
    TextStyle style;
    style.fontSize = fontSize;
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
    // Comes after the colour is set, because a shadow may multiply its alpha by style.color.a.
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
    // Drops the wrapping width that Style() filled in, which is why Measure() is not used here.
    style.maxWidth = 0.0f;
    if (UISystem* system = System())
        return system->MeasureText(text, style, UISystem::LocalToScreen(GetTransform())).width;
    return UISystem::EstimateText(text, style).width;
}

float Text::PreferredHeight() const {
    return Measure(text).height;
}

float Text::PreferredSize(int axis) const {
    return axis == 0 ? PreferredWidth() : PreferredHeight();
}

void Text::Draw(UIDrawList& list, const Affine2& toScreen) const {
    if (text.empty()) return;
    const RectTransform* rect = GetRectTransform();
    if (!rect) return;
    TextStyle style = Style();
    // A transparent label can still show a shadow that ignores the graphic's alpha, so both must
    // be zero to skip the command.
    if (style.color.a <= 0.0f && style.shadowColor.a <= 0.0f) return;
    UIDrawCommand& cmd = list.Add();
    cmd.kind = UIDrawCommand::Kind::Text;
    cmd.source = this;
    cmd.text = text;
    cmd.style = style;
    cmd.box = rect->Rect();
    cmd.toScreen = toScreen;
}

}  // namespace engine::ui
