/*
 * Decodes a UTF-8 text one code point at a time and collects those the style's font has no glyph
 * for. The SDL runtime and the fonts are set up on the first call and reused by later ones.
 */
#include "engine/render/GlyphCoverage.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "engine/render/FontLibrary.h"
#include "engine/render/SdlRuntime.h"

namespace engine {

namespace {

/// The next code point of `s` from `at`; a broken sequence reads as U+FFFD.
char32_t NextCodePoint(std::string_view s, std::size_t& at) {
    const auto c = static_cast<unsigned char>(s[at++]);
    if (c < 0x80) return c;
    // For 0xC3 0xA9 one byte follows: cp starts as 0x03 and ends as 0xE9.
    const int extra = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : -1;
    if (extra < 0) return 0xfffd;
    char32_t cp = c & (0x3f >> extra);
    for (int i = 0; i < extra; ++i) {
        // The offending byte is not consumed, so decoding resumes with it.
        if (at >= s.size() || (static_cast<unsigned char>(s[at]) & 0xc0) != 0x80) return 0xfffd;
        cp = (cp << 6) | (static_cast<unsigned char>(s[at++]) & 0x3f);
    }
    return cp;
}

}  // namespace

std::vector<char32_t> MissingGlyphs(std::string_view utf8, FontStyle style) {
    static render_detail::SdlRuntime runtime(false);
    static render_detail::FontLibrary fonts;
    TTF_Font* font = fonts.Get(style, 32);
    std::vector<char32_t> missing;
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t cp = NextCodePoint(utf8, at);
        if (cp == U' ' || cp == U'\n') continue;
        // Code points above 0xFFFF do not fit the Uint16 argument and count as missing.
        const bool drawn = font && cp <= 0xffff && TTF_GlyphIsProvided(font, static_cast<Uint16>(cp));
        if (!drawn && std::find(missing.begin(), missing.end(), cp) == missing.end())
            missing.push_back(cp);
    }
    return missing;
}

}  // namespace engine
