/*
 * Turns a player's key into the hash that stands for it and decides which display names are
 * accepted. The key's shape check and the hash work on plain bytes, while a name is decoded from
 * UTF-8 one character at a time and each character is tested as it comes out. A refused name gives
 * a sentence saying why, an accepted one an empty optional. Nothing here keeps state between
 * calls.
 */
#include "server/Players.h"

#include <sha2.h>

#include <array>
#include <cstdint>

#include <fmt/format.h>

namespace hexfall::server {

bool IsWellFormedKey(std::string_view key) {
    if (key.size() < 32 || key.size() > 128) return false;
    for (char c : key) {
        const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                        (c >= 'A' && c <= 'Z') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// The digest's 32 bytes become 64 lowercase digits, two for each byte with its leading zero kept
// (byte 0x0a gives "0a"). The store finds rows by this exact text, so another spelling would part
// players from their scores.
std::string HashKey(std::string_view key) {
    SHA2_CTX context;
    SHA256Init(&context);
    SHA256Update(&context, reinterpret_cast<const std::uint8_t*>(key.data()), key.size());
    std::array<std::uint8_t, SHA256_DIGEST_LENGTH> digest{};
    SHA256Final(digest.data(), &context);
    std::string text;
    for (std::uint8_t b : digest) text += fmt::format("{0:02x}", b);
    return text;
}

namespace {

/// Decodes one UTF-8 character at `at`; false for a malformed or overlong one.
bool NextCodePoint(std::string_view text, std::size_t& at, char32_t& out) {
    // Plain char may be signed, and the shifts and comparisons below need values of 0 to 255.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(at);
    std::size_t length = first < 0x80           ? 1
                         : (first >> 5) == 0x6  ? 2
                         : (first >> 4) == 0xe  ? 3
                         : (first >> 3) == 0x1e ? 4
                                                : 0;
    if (length == 0 || at + length > text.size()) return false;
    // The mask drops the length bits: for C3 A9 the first byte keeps 0x03, the loop makes it (0x03
    // << 6) | 0x29, and the result is U+00E9.
    char32_t value = length == 1 ? first : first & (0x7f >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xc0) != 0x80) return false;
        value = (value << 6) | (byte(at + i) & 0x3f);
    }
    // Smallest value for each length, indexed by it: C0 AF decodes to 0x2f in two bytes and is
    // refused, so a character has only one spelling.
    constexpr char32_t SMALLEST[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < SMALLEST[length] || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff))
        return false;
    at += length;
    out = value;
    return true;
}

/// Characters that are not shown, or that reorder or hide the text around them.
bool IsHiddenOrReordering(char32_t c) {
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) ||  // control characters
           c == 0xad ||                             // soft hyphen
           (c >= 0x200b && c <= 0x200f) ||          // zero-width spaces and marks
           (c >= 0x2028 && c <= 0x202e) ||          // line separators and bidi embeddings
           (c >= 0x2060 && c <= 0x206f) ||          // invisible operators, bidi isolates
           c == 0xfeff ||                           // byte-order mark
           (c >= 0xfff9 && c <= 0xfffb) ||          // interlinear annotations
           (c >= 0xe0000 && c <= 0xe007f);          // tags
}

}  // namespace

std::optional<std::string> CheckDisplayName(std::string_view name) {
    if (name.empty()) return "the name is empty";
    // Bytes are limited before decoding, which also bounds the loop below.
    if (name.size() > MAX_NAME_BYTES)
        return fmt::format("the name is longer than {0} bytes", MAX_NAME_BYTES);
    std::size_t characters = 0;
    bool visible = false;
    for (std::size_t at = 0; at < name.size();) {
        char32_t c = 0;
        if (!NextCodePoint(name, at, c)) return "the name is not valid UTF-8";
        if (IsHiddenOrReordering(c))
            return fmt::format("the name holds the control or direction character U+{0:04X}",
                               static_cast<std::uint32_t>(c));
        if (c != ' ') visible = true;
        ++characters;
    }
    if (!visible) return "the name is only spaces";
    if (name.front() == ' ' || name.back() == ' ') return "the name starts or ends with a space";
    if (characters > MAX_NAME_CHARACTERS)
        return fmt::format("the name is longer than {0} characters", MAX_NAME_CHARACTERS);
    return std::nullopt;
}

// A hash starting with 3fa9c1 gives "Player 3fa9c1"; six digits do not tell all hashes apart, so
// two players may share a default name.
std::string DefaultName(std::string_view keyHash) {
    return fmt::format("Player {0}", keyHash.substr(0, 6));
}

}  // namespace hexfall::server
