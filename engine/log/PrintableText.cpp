/*
 * Escapes bytes as a backslash, "x" and two hex digits, in a strict form for quoted values and a
 * looser one for whole lines. Both limits count input bytes, so escaped output can be up to four
 * times longer, plus the dots.
 */
#include "engine/log/PrintableText.h"

namespace engine {

std::string PrintableText(std::string_view text, std::size_t maxLength) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(text.size() < maxLength ? text.size() : maxLength);
    // Unsigned, so bytes from 0x80 up compare as large values and index the hex table correctly:
    // 0xe9 becomes "\xe9".
    for (unsigned char c : text.substr(0, maxLength)) {
        if (c < 0x20 || c >= 0x7f) {
            shown += "\\x";
            shown += HEX[c >> 4];
            shown += HEX[c & 0xf];
        } else {
            shown += static_cast<char>(c);
        }
    }
    if (text.size() > maxLength) shown += "...";
    return shown;
}

bool SafeLogLine(std::string_view line, std::string& out) {
    static constexpr char HEX[] = "0123456789abcdef";
    // Newlines and bytes from 0x80 up pass through unchanged.
    auto unsafe = [](unsigned char c) { return (c < 0x20 && c != '\n') || c == 0x7f; };
    bool clean = line.size() <= MAX_LOG_LINE;
    // Scans first, so an ordinary line costs no allocation or copy; an overlong line skips the
    // scan.
    for (std::size_t i = 0; clean && i < line.size(); ++i) clean = !unsafe(line[i]);
    if (clean) return false;
    out.clear();
    const std::string_view kept = line.substr(0, MAX_LOG_LINE);
    out.reserve(kept.size() + 16);
    for (unsigned char c : kept) {
        if (unsafe(c)) {
            out += "\\x";
            out += HEX[c >> 4];
            out += HEX[c & 0xf];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (line.size() > MAX_LOG_LINE) out += "...";
    return true;
}

}  // namespace engine
