#pragma once
// Players of the leaderboard server. An install makes a random key and sends it with every
// write; the server keeps only the key's SHA-256, so a stolen database names no key. Display
// names are checked: length, valid UTF-8, printable, and no control or direction-override
// characters (which could make a name read as another).

#include <optional>
#include <string>
#include <string_view>

namespace hexfall::server {

/// Bytes of UTF-8 a display name may take, and characters it must have.
constexpr std::size_t MAX_NAME_BYTES = 64;
constexpr std::size_t MAX_NAME_CHARACTERS = 24;

/// A key is 32 to 128 characters of [0-9a-zA-Z_-] (the game makes 64 hexadecimal digits).
bool IsWellFormedKey(std::string_view key);
/// The hexadecimal SHA-256 of a key: what the database keeps.
std::string HashKey(std::string_view key);
/// Why `name` cannot be a display name, or nothing when it can.
std::optional<std::string> CheckDisplayName(std::string_view name);
/// The name a player has before choosing one: "Player" and the first digits of the key's hash.
std::string DefaultName(std::string_view keyHash);

}  // namespace hexfall::server
