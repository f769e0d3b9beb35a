#pragma once
// The machine's own files, through POSIX calls. An atomic write flushes and syncs the temporary
// file before the rename and syncs the folder after it, so the new content survives a power cut
// once the call has returned. Writes that belong together (one frame's: the profile, the kept run
// and the services an end of turn changed) may share the folder syncs: see Durability.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/platform/FileSystem.h"

namespace engine {

enum class Durability {
    EACH_WRITE,  ///< on disk when the write returns (the default)
    BATCHED,     ///< contents synced before their rename, the folders once for all at EndBatch()
    NONE,        ///< atomic for the running system, never synced: scratch files nobody keeps
};

class LocalFileSystem : public FileSystem {
public:
    LocalFileSystem() = default;
    LocalFileSystem(const LocalFileSystem&) = delete;
    LocalFileSystem& operator=(const LocalFileSystem&) = delete;
    /// Ends the open batch: nothing written is left short of the disk.
    ~LocalFileSystem() override;

    void SetDurability(Durability durability);
    Durability GetDurability() const { return durability; }
    /// Syncs once each folder that a write since the last call renamed into: every write of the
    /// batch is then durable. Cheap when nothing was written.
    void EndBatch();

    /// Syncs asked of the system so far (file contents and folders), for checks and tests.
    struct Syncs {
        std::uint64_t files = 0;
        std::uint64_t folders = 0;
    };
    Syncs SyncCount() const { return syncs; }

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

private:
    void SyncFolder(const std::filesystem::path& folder);

    Durability durability = Durability::EACH_WRITE;
    std::vector<std::filesystem::path> unsyncedFolders;
    Syncs syncs;
};

}  // namespace engine
