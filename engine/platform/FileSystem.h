#pragma once
// Reading and writing whole files. The game reads its profile and writes it back after every
// change, so the one write operation is atomic: the new bytes go to a temporary twin of the
// target in the same folder and replace the target by a rename, and a failure at any step leaves
// the old file as it was. Real files live in LocalFileSystem; tests use MemoryFileSystem.

#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Result.h"

namespace engine {

/// Why a bounded read failed; callers that keep a player's files react to each differently.
enum class ReadFailure {
    NONE,
    MISSING,     ///< nothing at the path
    DENIED,      ///< the file is there but may not be read
    NOT_A_FILE,  ///< a folder, pipe, device or socket: never opened for reading
    TOO_LARGE,   ///< larger than the caller's limit; nothing was read
    IO_ERROR,    ///< any other failure
};

struct BoundedRead {
    std::string bytes;
    ReadFailure failure = ReadFailure::NONE;
    std::string error;  ///< what failed and where; empty on success

    explicit operator bool() const { return failure == ReadFailure::NONE; }
};

class FileSystem {
public:
    static constexpr std::size_t NO_LIMIT = std::numeric_limits<std::size_t>::max();

    virtual ~FileSystem() = default;

    /// The whole content of a regular file.
    Result<std::string> ReadFile(const std::filesystem::path& path);
    /// The whole content of a regular file of at most `maxBytes`. Anything else (a pipe, a
    /// folder, a file over the limit) is refused before a byte is read, so a hostile file can
    /// neither block the caller nor make it allocate much.
    virtual BoundedRead ReadBounded(const std::filesystem::path& path, std::size_t maxBytes) = 0;
    /// Whether anything is at the path; a link counts, whatever it points at (or not).
    virtual bool Exists(const std::filesystem::path& path) = 0;
    /// Whether the path is a symbolic link (never followed).
    virtual bool IsLink(const std::filesystem::path& path) = 0;
    /// Removes a file; a file that is already absent counts as removed.
    virtual Status Remove(const std::filesystem::path& path) = 0;
    /// Moves a file, replacing any file at `to`.
    virtual Status Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    /// Replaces the whole content of `path`, or leaves the old content untouched on failure.
    Status WriteAtomic(const std::filesystem::path& path, std::string_view bytes) {
        return Replace(path, bytes, {});
    }
    /// WriteAtomic that, when `previous` is not empty, moves the old file (when there is one)
    /// to `previous` just before the new content takes its place. A crash between the two
    /// renames leaves the old content at `previous` and nothing at `path`.
    virtual Status Replace(const std::filesystem::path& path, std::string_view bytes,
                           const std::filesystem::path& previous) = 0;
    /// Creates a folder and its missing parents; new folders are private to the user.
    virtual Status CreateFolders(const std::filesystem::path& path) = 0;
    enum class EntryKinds {
        REGULAR_FILES,    ///< regular files, and links to them
        ANY_BUT_FOLDERS,  ///< files of every kind, links included (never followed)
    };
    /// Names of the entries of `kinds` directly inside a folder, hidden ones left out, sorted
    /// by byte value.
    virtual Result<std::vector<std::string>> ListEntries(const std::filesystem::path& path,
                                                         EntryKinds kinds) = 0;
    /// Names of the regular files directly inside a folder (see ListEntries).
    Result<std::vector<std::string>> ListFolder(const std::filesystem::path& path) {
        return ListEntries(path, EntryKinds::REGULAR_FILES);
    }

    /// The temporary twin WriteAtomic writes before its rename: the target's name + ".tmp"
    /// (another free name when something that cannot be cleared away blocks that one).
    static std::filesystem::path TemporaryPathFor(const std::filesystem::path& target);
    /// Removes what an atomic write of `target` that was cut off before its rename left behind
    /// (its content may be partial, so it is never used), whatever its kind: a link is removed,
    /// never followed. True when something was removed.
    bool DiscardInterruptedWrite(const std::filesystem::path& target);
};

}  // namespace engine
