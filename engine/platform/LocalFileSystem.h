#pragma once
// The machine's own files, through POSIX calls. An atomic write flushes and syncs the temporary
// file before the rename and syncs the folder after it, so the new content survives a power cut
// once the call has returned; unless it is told its files need not last (a playback's folder),
// when it still writes atomically but skips the syncs.

#include "engine/platform/FileSystem.h"

namespace engine {

class LocalFileSystem : public FileSystem {
public:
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

    /// False: writes skip the syncs (files thrown away afterwards, where a sync costs most of
    /// the run).
    void SetDurable(bool value) { durable = value; }

private:
    bool durable = true;
};

}  // namespace engine
