/*
 * Reads, replaces, removes and lists files through POSIX calls and turns errno into readable
 * failures. Replace() is the centre: it writes a temporary file, syncs it, optionally moves the
 * old file aside and renames the temporary into place. The folder is then synced at once or queued
 * in `unsyncedFolders`, depending on `durability`. The queue is emptied by EndBatch(), which also
 * runs on a change of durability and on destruction.
 */
#include "engine/platform/LocalFileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <system_error>

#include "engine/log/Log.h"

namespace engine {

namespace {

std::string ErrnoText(int error) {
    return std::generic_category().message(error);
}

Status Failed(std::string_view what, const std::filesystem::path& path, int error) {
    return Status::Failure(fmt::format("{0} {1}: {2}", what, path.string(), ErrnoText(error)));
}

// write() may take fewer bytes than asked, so the rest is offered again until nothing is left: of
// 10 bytes with 4 taken, the next call gets 6. A signal (EINTR) only repeats the call. On false,
// errno still tells the caller why.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

/// Closes its descriptor however the scope is left (a failed allocation included).
struct Descriptor {
    explicit Descriptor(int value) : value(value) {}
    ~Descriptor() {
        if (value >= 0) ::close(value);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int value;
};

}  // namespace

BoundedRead LocalFileSystem::ReadBounded(const std::filesystem::path& path, std::size_t maxBytes) {
    BoundedRead read;
    // Drops bytes already read, so a failed read never hands out part of a file.
    auto fail = [&](ReadFailure failure, std::string error) {
        read.bytes.clear();
        read.failure = failure;
        read.error = std::move(error);
        return std::move(read);
    };
    // O_NONBLOCK: opening a pipe must not wait for a writer; the descriptor is checked before
    // any read.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.value < 0) {
        // Kept at once, because later calls may overwrite errno.
        const int error = errno;
        const ReadFailure failure = error == ENOENT                     ? ReadFailure::MISSING
                                    : error == EACCES || error == EPERM ? ReadFailure::DENIED
                                                                        : ReadFailure::IO_ERROR;
        return fail(failure, Failed("cannot open", path, error).Error());
    }
    // Asks about the open descriptor, not the path, so the file checked is the file read even if
    // the path is renamed meanwhile. A folder can be opened read-only and is turned away by the
    // check below.
    struct stat info {};
    if (::fstat(fd.value, &info) != 0) {
        return fail(ReadFailure::IO_ERROR, Failed("cannot read", path, errno).Error());
    }
    if (!S_ISREG(info.st_mode)) {
        return fail(ReadFailure::NOT_A_FILE,
                    fmt::format("cannot read {0}: not a regular file", path.string()));
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (size > maxBytes) {
        return fail(ReadFailure::TOO_LARGE,
                    fmt::format("cannot read {0}: {1} bytes is over the limit of {2}",
                                path.string(), size, maxBytes));
    }
    read.bytes.reserve(static_cast<std::size_t>(size));
    char buffer[16384];
    // Reads to the end of the file rather than up to `size`, which was only a snapshot. The bytes
    // held never exceed `maxBytes`, so the subtraction below cannot wrap: with a limit of 100 and
    // 90 held, a chunk of 11 is refused because only 10 fit.
    for (;;) {
        ssize_t count = ::read(fd.value, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) continue;
            return fail(ReadFailure::IO_ERROR, Failed("cannot read", path, errno).Error());
        }
        if (count == 0) break;
        // The file may grow while it is read.
        if (static_cast<std::size_t>(count) > maxBytes - read.bytes.size()) {
            return fail(ReadFailure::TOO_LARGE,
                        fmt::format("cannot read {0}: it grew over the limit of {1} bytes",
                                    path.string(), maxBytes));
        }
        read.bytes.append(buffer, static_cast<std::size_t>(count));
    }
    return read;
}

bool LocalFileSystem::Exists(const std::filesystem::path& path) {
    struct stat info {};
    // lstat() does not follow links, so a link whose target is gone still counts as existing.
    return ::lstat(path.c_str(), &info) == 0;
}

bool LocalFileSystem::IsLink(const std::filesystem::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

Status LocalFileSystem::Remove(const std::filesystem::path& path) {
    // A file that is already gone counts as removed.
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return Status::Ok();
    // An empty folder in the way (e.g. at a temporary name) is cleared too.
    if ((errno == EISDIR || errno == EPERM) && ::rmdir(path.c_str()) == 0) return Status::Ok();
    return Failed("cannot remove", path, errno);
}

Status LocalFileSystem::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    // An existing file at `to` is replaced in one step, as rename() guarantees.
    if (::rename(from.c_str(), to.c_str()) != 0) {
        return Status::Failure(fmt::format("cannot rename {0} to {1}: {2}", from.string(),
                                           to.string(), ErrnoText(errno)));
    }
    return Status::Ok();
}

// An empty `previous` means that no old copy is kept. Until the first rename the file at `path` is
// untouched, so a failed write or sync costs only the temporary file. Between the two renames
// nothing sits at `path`: the old content is at `previous` and the new one at the temporary name.
Status LocalFileSystem::Replace(const std::filesystem::path& path, std::string_view bytes,
                                const std::filesystem::path& previous) {
    std::filesystem::path temporary = TemporaryPathFor(path);
    // O_NOFOLLOW: a planted link must not redirect the write elsewhere.
    constexpr int FLAGS = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW;
    int fd = ::open(temporary.c_str(), FLAGS, 0600);
    // EISDIR means a folder has the temporary name. Remove() clears it if it is empty, and the
    // open is tried once more.
    if (fd < 0 && errno == EISDIR && Remove(temporary)) fd = ::open(temporary.c_str(), FLAGS, 0600);
    // ENOTEMPTY can come from the rmdir() inside Remove() when the folder has entries.
    if (fd < 0 && (errno == EISDIR || errno == ENOTEMPTY)) {
        // Something that cannot be cleared sits at the usual name: use a fresh one.
        std::string pattern = temporary.string() + "-XXXXXX";
        // mkstemp() writes the chosen name into `pattern`, which must become `temporary` so that
        // the later rename and unlink act on the file really created.
        fd = ::mkstemp(pattern.data());
        if (fd >= 0) temporary = pattern;
    }
    if (fd < 0) return Failed("cannot create", temporary, errno);

    // Takes the error as an argument, so errno is read before close() and unlink() can change it.
    auto abandon = [&](std::string_view what, int error) {
        if (fd >= 0) ::close(fd);
        ::unlink(temporary.c_str());
        return Failed(what, temporary, error);
    };
    if (!WriteAll(fd, bytes)) return abandon("cannot write", errno);
    // The content must be on disk before the rename; otherwise a power cut could leave the final
    // name pointing at an empty or partial file.
    if (durability != Durability::NONE) {
        if (::fsync(fd) != 0) return abandon("cannot flush", errno);
        ++syncs.files;
    }
    int closed = ::close(fd);
    // Cleared before the check, so that abandon() does not close the same number twice.
    fd = -1;
    if (closed != 0) return abandon("cannot close", errno);
    // ENOENT is fine here: on the first write there is no old file to keep.
    if (!previous.empty() && ::rename(path.c_str(), previous.c_str()) != 0 && errno != ENOENT) {
        int error = errno;
        ::unlink(temporary.c_str());
        return Status::Failure(fmt::format("cannot keep {0} as {1}: {2}", path.string(),
                                           previous.string(), ErrnoText(error)));
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        int error = errno;
        ::unlink(temporary.c_str());
        return Status::Failure(fmt::format("cannot replace {0} with {1}: {2}", path.string(),
                                           temporary.string(), ErrnoText(error)));
    }

    // The rename is only durable once the folder entry is on disk too.
    std::filesystem::path folder = path.parent_path();
    // A bare name such as "save.dat" has an empty parent path, which open() would refuse.
    if (folder.empty()) folder = ".";
    // When batched, a folder is queued once however many writes went into it: ten saves in one
    // folder cost ten file syncs but a single folder sync. With NONE neither branch runs.
    if (durability == Durability::EACH_WRITE) {
        SyncFolder(folder);
    } else if (durability == Durability::BATCHED &&
               std::find(unsyncedFolders.begin(), unsyncedFolders.end(), folder) ==
                   unsyncedFolders.end()) {
        unsyncedFolders.push_back(std::move(folder));
    }
    return Status::Ok();
}

LocalFileSystem::~LocalFileSystem() {
    EndBatch();
}

void LocalFileSystem::SetDurability(Durability value) {
    // Settles the folders queued under the old setting before the new one applies.
    EndBatch();
    durability = value;
}

void LocalFileSystem::EndBatch() {
    for (const std::filesystem::path& folder : unsyncedFolders) SyncFolder(folder);
    unsyncedFolders.clear();
}

void LocalFileSystem::SyncFolder(const std::filesystem::path& folder) {
    // The new content is in place either way, so a failure here is worth a warning, not a
    // failed write.
    int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // If the open fails, fsync() is skipped, so errno belongs to the call that failed.
    if (folderFd < 0 || ::fsync(folderFd) != 0) {
        Log::Warning("cannot sync folder {0}: {1}", folder.string(), ErrnoText(errno));
    }
    if (folderFd >= 0) ::close(folderFd);
    // Counts the attempt, whether or not it worked.
    ++syncs.folders;
}

Status LocalFileSystem::CreateFolders(const std::filesystem::path& path) {
    std::filesystem::path current;
    // Builds the path one part at a time: "/a/b" tries "/", "/a" and "/a/b". EEXIST does not tell
    // a folder from a file, so the finished path is checked after the loop.
    for (const auto& part : path) {
        current /= part;
        if (::mkdir(current.c_str(), 0700) != 0 && errno != EEXIST) {
            // The browser's file system answers EINVAL, not EEXIST, for its root.
            const int error = errno;
            struct stat existing {};
            if (::stat(current.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) continue;
            return Failed("cannot create folder", current, error);
        }
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return Failed("cannot create folder", path, errno);
    if (!S_ISDIR(info.st_mode)) {
        return Status::Failure(
            fmt::format("cannot create folder {0}: a file is in the way", path.string()));
    }
    return Status::Ok();
}

Result<std::vector<std::string>> LocalFileSystem::ListEntries(const std::filesystem::path& path,
                                                              EntryKinds kinds) {
    // POSIX calls rather than std::filesystem's iterator, whose error-code form ends the
    // program on a failed allocation.
    DIR* folder = ::opendir(path.c_str());
    if (!folder) {
        return Result<std::vector<std::string>>::Failure(
            Failed("cannot list folder", path, errno).Error());
    }
    std::unique_ptr<DIR, int (*)(DIR*)> closer(folder, ::closedir);
    std::vector<std::string> names;
    // readdir() returns null both at the end and on an error; only errno tells them apart, so it
    // must be zero before each call.
    errno = 0;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name = entry->d_name;
        // Skips "." and ".." along with every other name that starts with a dot.
        if (name.empty() || name[0] == '.') continue;
        struct stat info {};
        // For regular files links are followed, so a link to a file is listed. Otherwise the link
        // itself is examined and, not being a folder, is listed even when its target is gone.
        const int flags = kinds == EntryKinds::REGULAR_FILES ? 0 : AT_SYMLINK_NOFOLLOW;
        // An entry that vanished since readdir(), or a followed link without a target, is passed
        // over and does not fail the listing.
        if (::fstatat(::dirfd(folder), entry->d_name, &info, flags) != 0) {
            errno = 0;
            continue;
        }
        const bool wanted =
            kinds == EntryKinds::REGULAR_FILES ? S_ISREG(info.st_mode) : !S_ISDIR(info.st_mode);
        if (wanted) names.emplace_back(name);
        errno = 0;
    }
    if (errno != 0) {
        return Result<std::vector<std::string>>::Failure(
            Failed("cannot list folder", path, errno).Error());
    }
    // readdir() promises no order.
    std::sort(names.begin(), names.end());
    return Result<std::vector<std::string>>::Ok(std::move(names));
}

}  // namespace engine
