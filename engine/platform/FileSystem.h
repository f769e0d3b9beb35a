#pragma once
// Reading and writing whole files. The game reads its profile and writes it back after every
// change, so the one write operation is atomic: the new bytes go to a temporary twin of the
// target in the same folder and replace the target by a rename, and a failure at any step leaves
// the old file as it was. Real files live in LocalFileSystem; tests use MemoryFileSystem.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Result.h"

namespace engine {

class FileSystem {
public:
    virtual ~FileSystem() = default;

    virtual Result<std::string> ReadFile(const std::filesystem::path& path) = 0;
    virtual bool Exists(const std::filesystem::path& path) = 0;
    /// Removes a file; a file that is already absent counts as removed.
    virtual Status Remove(const std::filesystem::path& path) = 0;
    /// Moves a file, replacing any file at `to`.
    virtual Status Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    /// Replaces the whole content of `path`, or leaves the old content untouched on failure.
    virtual Status WriteAtomic(const std::filesystem::path& path, std::string_view bytes) = 0;
    /// Creates a folder and its missing parents; new folders are private to the user.
    virtual Status CreateFolders(const std::filesystem::path& path) = 0;
    /// Names of the regular files directly inside a folder, hidden ones left out, sorted by
    /// byte value.
    virtual Result<std::vector<std::string>> ListFolder(const std::filesystem::path& path) = 0;

    /// The temporary twin WriteAtomic writes before its rename: the target's name + ".tmp".
    static std::filesystem::path TemporaryPathFor(const std::filesystem::path& target);
    /// Removes what an atomic write of `target` that was cut off before its rename left behind
    /// (its content may be partial, so it is never used). True when something was removed.
    bool DiscardInterruptedWrite(const std::filesystem::path& target);
};

}  // namespace engine
