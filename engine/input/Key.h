#pragma once
// The keyboard keys the game reads: letters, digits, the editing, console and aiming keys. Keys
// outside this set arrive as Unknown and are ignored by the input system. Recordings keep keys
// by number: add new ones at the end only.

#include <string_view>

namespace engine {

enum class Key {
    Unknown = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Return,
    Tab,
    Escape,
    Backspace,
    Delete,
    Space,
    BackQuote,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    /// Either shift key.
    Shift,
    Count
};

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

/// "A", "Digit0", "Return", ...; "Unknown" for anything else.
std::string_view KeyName(Key key);
/// The key for a letter (either case) or a digit character; Unknown otherwise.
Key KeyFromChar(char c);

}  // namespace engine
