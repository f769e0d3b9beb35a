#pragma once
// One file of the data folder that holds what a player earned (the profile, the game-services
// store). Reads are bounded and refuse anything but a regular file. A file the owner cannot use
// is kept aside under the first free name "<name>.corrupt-<n>", so no kept file is ever
// replaced; when that fails, or the file may not even be read, saves are refused for the rest
// of the session rather than written over it. Saves are atomic, recreate a data folder deleted
// meanwhile, and may keep the replaced content as "<name>.prev".

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/platform/FileSystem.h"
#include "engine/platform/Result.h"

namespace engine {

class DataFolder;

class GuardedFile {
public:
    static constexpr const char* CORRUPT_SUFFIX = ".corrupt-";
    static constexpr const char* PREVIOUS_SUFFIX = ".prev";

    /// `files` and `folder` must outlive this object. `label` starts its log lines
    /// ("profile: ..."). With `keepPrevious`, every save moves the replaced file to
    /// PreviousPath().
    GuardedFile(FileSystem& files, DataFolder& folder, std::string_view name, std::string label,
                std::size_t maxBytes, bool keepPrevious);

    const std::filesystem::path& Path() const { return path; }
    const std::filesystem::path& PreviousPath() const { return previousPath; }
    std::size_t MaxBytes() const { return maxBytes; }

    /// Removes the temporary file of a save cut off before its rename; true when one was there.
    bool DiscardInterruptedWrite();
    BoundedRead Read() { return files.ReadBounded(path, maxBytes); }
    BoundedRead ReadPrevious() { return files.ReadBounded(previousPath, maxBytes); }
    /// Whether `which` (Path() or PreviousPath()) is a symbolic link.
    bool IsLink(const std::filesystem::path& which) { return files.IsLink(which); }

    /// Moves `which` (Path() or PreviousPath()) to a free "<which>.corrupt-<n>" and logs it. When
    /// it cannot be moved, later saves are refused (the reason is logged) and an empty path is
    /// returned.
    std::filesystem::path KeepAside(const std::filesystem::path& which);
    /// Refuses every later Save, e.g. while an unreadable file must stay as it is.
    void BlockSaves(std::string reason);
    bool SavesBlocked() const { return !blockReason.empty(); }
    const std::string& BlockReason() const { return blockReason; }

    /// Replaces the file's content atomically (keeping the old one as PreviousPath() when asked).
    Status Save(std::string_view bytes);

private:
    int FirstFreeNumber(const std::filesystem::path& which);

    FileSystem& files;
    DataFolder& folder;
    std::string label;
    std::filesystem::path path;
    std::filesystem::path previousPath;
    std::size_t maxBytes;
    bool keepPrevious;
    std::string blockReason;
};

}  // namespace engine
