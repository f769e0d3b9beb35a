#pragma once
// Module-private: stepping through UTF-8 text by characters, for the input field's caret.
// Malformed bytes count as one character each, so no input can make a step stall or overrun.

#include <cstddef>
#include <string_view>

namespace engine::ui::utf8 {

inline bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

/// Byte offset of the character after the one at `pos` (the size at the end).
inline std::size_t Next(std::string_view s, std::size_t pos) {
    if (pos >= s.size()) return s.size();
    std::size_t n = pos + 1;
    while (n < s.size() && n - pos < 4 && IsContinuation(static_cast<unsigned char>(s[n]))) ++n;
    return n;
}

/// Byte offset of the character before `pos` (0 at the start).
inline std::size_t Previous(std::string_view s, std::size_t pos) {
    if (pos == 0) return 0;
    if (pos > s.size()) pos = s.size();
    std::size_t p = pos - 1;
    while (p > 0 && pos - p < 4 && IsContinuation(static_cast<unsigned char>(s[p]))) --p;
    return p;
}

inline int Count(std::string_view s) {
    int count = 0;
    for (std::size_t i = 0; i < s.size(); i = Next(s, i)) ++count;
    return count;
}

/// Byte offset of character `index` (clamped to the end).
inline std::size_t OffsetOf(std::string_view s, int index) {
    std::size_t pos = 0;
    for (int i = 0; i < index && pos < s.size(); ++i) pos = Next(s, pos);
    return pos;
}

}  // namespace engine::ui::utf8
