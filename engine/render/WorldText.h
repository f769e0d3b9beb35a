#pragma once
// A label in the world, such as the number on a bubble: text placed by its alignment around its
// object's position, turned with the object's rotation and sized by its font size times the
// object's scale. Rich-text colour tags are read unless turned off. The outline comes from its
// font material: "_OutlineColor", and "_OutlineWidth" as a share of the font size.

#include <memory>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/TextStyle.h"

namespace engine {

class WorldText : public RenderComponent {
public:
    WorldText();

    const std::string& Text() const { return text; }
    void SetText(std::string value) { text = std::move(value); }
    /// Em size in world units, before the transform's scale.
    float FontSize() const { return style.fontSize; }
    void SetFontSize(float size) { style.fontSize = size; }
    engine::Color Color() const { return style.color; }
    void SetColor(engine::Color c) { style.color = c; }
    FontStyle Style() const { return style.fontStyle; }
    void SetStyle(FontStyle s) { style.fontStyle = s; }
    HorizontalAlign HorizontalAlignment() const { return style.horizontalAlign; }
    void SetHorizontalAlignment(HorizontalAlign a) { style.horizontalAlign = a; }
    VerticalAlign VerticalAlignment() const { return style.verticalAlign; }
    void SetVerticalAlignment(VerticalAlign a) { style.verticalAlign = a; }
    bool RichText() const { return style.richText; }
    void SetRichText(bool on) { style.richText = on; }
    /// World units before scale; 0 never wraps.
    float MaxWidth() const { return style.maxWidth; }
    void SetMaxWidth(float w) { style.maxWidth = w; }
    float LineSpacing() const { return style.lineSpacing; }
    void SetLineSpacing(float s) { style.lineSpacing = s; }
    /// Shadow offset in world units; a clear colour draws none.
    void SetShadow(engine::Color color, Vec2 offset) {
        style.shadowColor = color;
        style.shadowOffset = offset;
    }

    void SetShadowColor(engine::Color color) { style.shadowColor = color; }
    engine::Color ShadowColor() const { return style.shadowColor; }

    /// This label's own font material (outline colour and width).
    Material& FontMaterial() { return *fontMaterial; }
    const Material& FontMaterial() const { return *fontMaterial; }

    /// Size of the text in world units as it would be drawn now; zero without a render system.
    TextMetrics Measure() const;

    void Draw(RenderContext& context) override;

private:
    TextStyle ResolvedStyle(float scale) const;

    std::string text;
    TextStyle style;
    std::unique_ptr<Material> fontMaterial;
};

}  // namespace engine
