#pragma once
// A checksum the game appends to each save, after the message's end record where MS-NRBF
// readers (the .NET one included) stop reading: "HXSC", the message's length (uint32, little
// endian) and the SHA-256 of the message. It catches damage the format itself cannot see, such
// as a changed score. Files without it (written by .NET, or by an older version of the game) are
// read unchecked.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace hexfall {

class SaveChecksum {
public:
    static constexpr std::size_t SIZE = 40;

    /// Appends the checksum of `message` (the whole of `bytes` so far) to it.
    static void Append(std::vector<std::uint8_t>& bytes);

    /// The message part of a file: all of it when it carries no checksum. Raises
    /// nrbf::FormatError when the checksum is there and does not match.
    static std::span<const std::uint8_t> Message(std::span<const std::uint8_t> file, bool& checked);
};

}  // namespace hexfall
