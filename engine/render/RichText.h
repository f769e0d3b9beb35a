#pragma once
// The rich-text tags of labels: <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name>, </color>, <b>,
// </b>. Tags nest; a tag that is not one of these stays in the text as written; a closing tag
// with nothing open is dropped; an unclosed tag lasts to the end.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct RichSpan {
    std::string text;
    /// Colour set by a tag; none means the label's own colour.
    std::optional<engine::Color> color;
    bool bold = false;

    bool operator==(const RichSpan&) const = default;
};

/// Splits `text` into spans of the same look; neighbours that look the same are merged.
std::vector<RichSpan> ParseRichText(std::string_view text);
/// The text without its tags.
std::string StripRichText(std::string_view text);
/// "#RRGGBB", "#RRGGBBAA", "#RGB" or one of a few names (red, green, blue, yellow, white, black,
/// orange, grey, cyan, magenta, purple); nothing for anything else.
std::optional<engine::Color> ParseColorValue(std::string_view value);

}  // namespace engine
