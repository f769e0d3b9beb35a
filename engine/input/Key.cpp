/*
 * Converts keys to names and characters to keys, both by arithmetic on the numeric values of Key,
 * so the order of that enum matters here.
 */
#include "engine/input/Key.h"

#include <array>

namespace engine {

namespace {
// Indexed by key value, so the order must match Key. A key added without a name here still
// compiles and gets an empty name.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "Unknown", "A",      "B",      "C",      "D",         "E",      "F",      "G",         "H",
    "I",       "J",      "K",      "L",      "M",         "N",      "O",      "P",         "Q",
    "R",       "S",      "T",      "U",      "V",         "W",      "X",      "Y",         "Z",
    "Digit0",  "Digit1", "Digit2", "Digit3", "Digit4",    "Digit5", "Digit6", "Digit7",    "Digit8",
    "Digit9",  "Return", "Tab",    "Escape", "Backspace", "Delete", "Space",  "BackQuote", "Left",
    "Right",   "Up",     "Down",   "Home",   "End",    "Shift"};
}  // namespace

std::string_view KeyName(Key key) {
    int index = static_cast<int>(key);
    if (index < 0 || index >= kKeyCount) return kNames[0];
    return kNames[static_cast<std::size_t>(index)];
}

// Relies on letters and digits being consecutive in Key: 'c' is A + 2, giving C.
Key KeyFromChar(char c) {
    if (c >= 'a' && c <= 'z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'a'));
    if (c >= 'A' && c <= 'Z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'A'));
    if (c >= '0' && c <= '9') return static_cast<Key>(static_cast<int>(Key::Digit0) + (c - '0'));
    return Key::Unknown;
}

}  // namespace engine
