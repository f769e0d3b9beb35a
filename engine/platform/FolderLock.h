#pragma once
// Holds a data folder for one running game, so two copies never write over each other's
// progress. The lock is the system's (flock on a hidden file in the folder): it goes with the
// process, however that ends, so a game that crashed or was killed never leaves the folder
// locked.

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class FolderLock {
public:
    /// The name of the lock file inside the folder.
    static constexpr const char* FILE_NAME = ".lock";

    struct Attempt {
        std::unique_ptr<FolderLock> lock;  ///< held until destroyed; null on failure
        bool heldElsewhere = false;        ///< another process holds the folder
        std::string error;                 ///< why there is no lock
    };

    /// Locks `folder` (which must exist) for as long as the returned lock lives.
    static Attempt Acquire(const std::filesystem::path& folder);

    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    explicit FolderLock(int fd) : fd(fd) {}
    int fd;
};

}  // namespace engine
