#pragma once
// One file that carries a player's whole progress from one install to another (desktop or
// browser): the files of the data folder that make up the progress, each under its name. The
// layout is the same on every platform, so a file moves byte for byte:
//   "HEXFALL-PROGRESS" (16 bytes), the format version (uint32, little endian), the number of
//   files (uint32), then per file its name's length (uint8), the name, its size (uint32) and its
//   bytes; last the SHA-256 of everything before it.
// Only the names in KNOWN_FILES may appear, each once: a file of this kind never names a place
// outside the data folder.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hexfall {

struct ProgressFile {
    static constexpr std::string_view MAGIC = "HEXFALL-PROGRESS";
    static constexpr std::uint32_t VERSION = 1;
    /// The whole file's limit: far above any real progress, far below what would hurt to read.
    static constexpr std::size_t MAX_BYTES = 64u << 20;
    /// The suffix of the names exports are written under.
    static constexpr const char* EXTENSION = ".hexfall-progress";

    struct Entry {
        std::string name;   ///< the file's path inside the data folder
        std::string bytes;  ///< its whole content
        bool operator==(const Entry&) const = default;
    };

    /// The files of the data folder a progress is made of, in the order they are written.
    static const std::vector<std::string>& KnownFiles();

    std::vector<Entry> entries;

    /// The entry named `name`, or null.
    const Entry* Find(std::string_view name) const;

    std::string Encode() const;
    /// Empty, with a sentence for the player in `error`, for anything but a whole, undamaged
    /// progress file of a version this game reads.
    static std::optional<ProgressFile> Decode(std::string_view bytes, std::string& error);
};

}  // namespace hexfall
