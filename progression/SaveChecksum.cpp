/*
 * Seals a save with a 40-byte trailer and, on reading, separates the message from that trailer
 * once both its length and its SHA-256 agree. Append and Message are inverses and share one
 * layout: marker at offset 0, length at 4, digest at 8. A file without the marker passes through
 * whole with `checked` false.
 */
#include "progression/SaveChecksum.h"

#include <sha2.h>

#include <algorithm>
#include <array>

#include "progression/nrbf/FormatError.h"

namespace hexfall {

namespace {

constexpr std::array<std::uint8_t, 4> MAGIC{'H', 'X', 'S', 'C'};

std::array<std::uint8_t, SHA256_DIGEST_LENGTH> Digest(std::span<const std::uint8_t> bytes) {
    std::array<std::uint8_t, SHA256_DIGEST_LENGTH> digest{};
    SHA2_CTX context;
    SHA256Init(&context);
    SHA256Update(&context, bytes.data(), bytes.size());
    SHA256Final(digest.data(), &context);
    return digest;
}

}  // namespace

// Ties the public SIZE to the layout written below: 4 marker + 4 length + 32 digest = 40.
static_assert(SaveChecksum::SIZE == MAGIC.size() + 4 + SHA256_DIGEST_LENGTH);

void SaveChecksum::Append(std::vector<std::uint8_t>& bytes) {
    // Length and digest are taken before the first insert, because `bytes` grows from there on and
    // the trailer must not cover itself. A length of 300 (0x12C) is written as 2C 01 00 00.
    const auto length = static_cast<std::uint32_t>(bytes.size());
    const auto digest = Digest(bytes);
    bytes.insert(bytes.end(), MAGIC.begin(), MAGIC.end());
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
    bytes.insert(bytes.end(), digest.begin(), digest.end());
}

std::span<const std::uint8_t> SaveChecksum::Message(std::span<const std::uint8_t> file,
                                                    bool& checked) {
    checked = false;
    if (file.size() < SIZE) return file;
    const std::span<const std::uint8_t> trailer = file.last(SIZE);
    if (!std::equal(MAGIC.begin(), MAGIC.end(), trailer.begin())) return file;
    checked = true;
    std::uint32_t length = 0;
    for (int i = 0; i < 4; ++i) length |= static_cast<std::uint32_t>(trailer[4 + i]) << (8 * i);
    // The size test above keeps this subtraction from wrapping, and equality here keeps
    // `first(length)` inside the file.
    if (length != file.size() - SIZE) {
        throw nrbf::FormatError(
            "the checksum does not match: the file was changed after it "
            "was saved");
    }
    const std::span<const std::uint8_t> message = file.first(length);
    const auto digest = Digest(message);
    if (!std::equal(digest.begin(), digest.end(), trailer.begin() + 8)) {
        throw nrbf::FormatError(
            "the checksum does not match: the file was changed after it "
            "was saved");
    }
    return message;
}

}  // namespace hexfall
