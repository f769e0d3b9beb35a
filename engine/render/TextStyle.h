#pragma once
// How a label looks: font size, colour, style, alignment, wrapping, outline and shadow. Lengths
// are in the units of the view the label is drawn in (world units for world labels, reference
// pixels for the canvas).

#include "engine/core/Math.h"

namespace engine {

enum class FontStyle { Regular, Bold };
enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextStyle {
    /// Em size of the font.
    float fontSize = 36.0f;
    engine::Color color = engine::Color::White();
    FontStyle fontStyle = FontStyle::Regular;
    HorizontalAlign horizontalAlign = HorizontalAlign::Center;
    VerticalAlign verticalAlign = VerticalAlign::Middle;
    /// Read <color=…>, <b> tags; off draws the text as it is.
    bool richText = true;
    /// Lines longer than this wrap at spaces; 0 never wraps.
    float maxWidth = 0.0f;
    /// Multiplies the font's own line height.
    float lineSpacing = 1.0f;
    /// Outline around the glyphs; 0 draws none.
    float outlineWidth = 0.0f;
    engine::Color outlineColor = engine::Color::Black();
    /// Drop shadow drawn under the text when its colour has any alpha.
    Vec2 shadowOffset{0.0f, 0.0f};
    engine::Color shadowColor = engine::Color::Clear();
};

/// Size of a laid-out label, in the units of the view it was measured in.
struct TextMetrics {
    float width = 0.0f;
    float height = 0.0f;
    int lineCount = 0;
};

}  // namespace engine
