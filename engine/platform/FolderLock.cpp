/*
 * Takes a non-blocking exclusive flock on a file in the folder and ties it to an open descriptor
 * that the returned object owns. The holder's process id is written into that file so that a
 * refused copy can name it.
 */
#include "engine/platform/FolderLock.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace engine {

namespace {

/// The process id the holder wrote into the file, for the message; empty when unknown.
std::string HolderOf(int fd) {
    char text[32] = {};
    // Reading one byte less than the buffer keeps a terminating zero for strtol.
    const ssize_t count = ::pread(fd, text, sizeof text - 1, 0);
    if (count <= 0) return {};
    char* end = nullptr;
    const long pid = std::strtol(text, &end, 10);
    // Text without a leading number parses as 0, so an empty or garbled file just leaves the
    // process out of the message.
    return pid > 0 ? fmt::format(" (process {0})", pid) : std::string();
}

}  // namespace

FolderLock::Attempt FolderLock::Acquire(const std::filesystem::path& folder) {
    Attempt attempt;
    const std::filesystem::path path = folder / FILE_NAME;
    // O_CLOEXEC keeps started programs from inheriting the descriptor, which would hold the lock
    // after the game ends; O_NOFOLLOW makes a symbolic link at this name fail to open.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        attempt.error = fmt::format("cannot open the lock {0}: {1}", path.string(),
                                    std::generic_category().message(errno));
        return attempt;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, since the calls below may change errno.
        const int error = errno;
        const std::string holder = error == EWOULDBLOCK ? HolderOf(fd) : std::string();
        ::close(fd);
        attempt.heldElsewhere = error == EWOULDBLOCK;
        attempt.error =
            attempt.heldElsewhere
                ? fmt::format(
                      "another copy of the game{0} is using the data folder {1}: close it "
                      "first, or give this one a folder of its own with --data-dir",
                      holder, folder.string())
                : fmt::format("cannot lock {0}: {1}", path.string(),
                              std::generic_category().message(error));
        return attempt;
    }
    // Only for the message a second copy gives; the lock itself is the flock.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Runs only once the lock is won, so a refused copy never wipes the holder's id.
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
    attempt.lock.reset(new FolderLock(fd));
    return attempt;
}

FolderLock::~FolderLock() {
    ::close(fd);
}

}  // namespace engine
