#pragma once
// Which characters of a text the game's fonts cannot draw: a check for content (translations,
// names) before a player meets an empty box in place of a letter.

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/TextStyle.h"

namespace engine {

/// The code points of `utf8` that the font of `style` has no glyph for (spaces and line breaks
/// aside), each once, in order of appearance; the whole text when no font can be read.
std::vector<char32_t> MissingGlyphs(std::string_view utf8, FontStyle style);

}  // namespace engine
