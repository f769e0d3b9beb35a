#pragma once
// Files held in memory, for tests. It follows the same temporary-then-rename steps as the real
// file system and can be told to fail them: a disk that fills up after a number of bytes, and a
// process that dies between writing the temporary file and renaming it (the temporary stays
// behind, the target is untouched). Paths are compared after lexical normalisation; "/" exists.

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/platform/FileSystem.h"

namespace engine {

class MemoryFileSystem : public FileSystem {
public:
    MemoryFileSystem();

    BoundedRead ReadBounded(const std::filesystem::path& path, std::size_t maxBytes) override;
    bool Exists(const std::filesystem::path& path) override;
    bool IsLink(const std::filesystem::path& path) override;
    Status Remove(const std::filesystem::path& path) override;
    Status Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
    Status Replace(const std::filesystem::path& path, std::string_view bytes,
                   const std::filesystem::path& previous) override;
    Status CreateFolders(const std::filesystem::path& path) override;
    Result<std::vector<std::string>> ListEntries(const std::filesystem::path& path,
                                                 EntryKinds kinds) override;

    /// Puts a file in place directly (creating its folders), e.g. a corrupt save to read back.
    void SetFile(const std::filesystem::path& path, std::string bytes);
    std::optional<std::string> FileContent(const std::filesystem::path& path) const;
    /// Every file, by normalised path.
    const std::map<std::string, std::string>& Files() const { return files; }

    /// Total bytes all files may hold; writes beyond it fail with "no space left on device".
    /// Nothing means unlimited.
    void SetCapacity(std::optional<std::size_t> bytes) { capacity = bytes; }
    /// The next atomic write stops after its temporary file is complete, as if the process had
    /// died before the rename; the call reports the simulated crash.
    void CrashNextWriteBeforeRename() { crashBeforeRename = true; }
    /// Makes reads of one file fail, as for a damaged disk block.
    void FailReadsOf(const std::filesystem::path& path);
    /// Makes reads of one file fail for want of permission, as for a file of mode 000.
    void DenyReadsOf(const std::filesystem::path& path);
    /// The next atomic write that keeps a previous copy stops right after moving the old file
    /// to it, as if the process had died between the two renames.
    void CrashNextWriteBetweenRenames() { crashBetweenRenames = true; }

    int AtomicWriteCount() const { return atomicWrites; }

private:
    static std::string Key(const std::filesystem::path& path);
    bool FolderExists(const std::string& key) const;
    std::size_t UsedBytes() const;

    std::map<std::string, std::string> files;
    std::set<std::string> folders;
    std::set<std::string> unreadable;
    std::set<std::string> denied;
    std::optional<std::size_t> capacity;
    bool crashBeforeRename = false;
    bool crashBetweenRenames = false;
    int atomicWrites = 0;
};

}  // namespace engine
