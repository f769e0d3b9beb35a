#include "engine/platform/LocalFileSystem.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

}  // namespace

Result<std::string> LocalFileSystem::ReadFile(const std::filesystem::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return Result<std::string>::Failure(Failed("cannot open", path, errno).Error());
    }
    std::string bytes;
    char buffer[16384];
    for (;;) {
        ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) continue;
            int error = errno;
            ::close(fd);
            return Result<std::string>::Failure(Failed("cannot read", path, error).Error());
        }
        if (count == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(fd);
    return Result<std::string>::Ok(std::move(bytes));
}

bool LocalFileSystem::Exists(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

Status LocalFileSystem::Remove(const std::filesystem::path& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return Failed("cannot remove", path, errno);
    return Status::Ok();
}

Status LocalFileSystem::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        return Status::Failure(fmt::format("cannot rename {0} to {1}: {2}", from.string(),
                                           to.string(), ErrnoText(errno)));
    }
    return Status::Ok();
}

Status LocalFileSystem::WriteAtomic(const std::filesystem::path& path, std::string_view bytes) {
    const std::filesystem::path temporary = TemporaryPathFor(path);
    // O_NOFOLLOW: a planted link must not redirect the write elsewhere.
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return Failed("cannot create", temporary, errno);

    auto abandon = [&](std::string_view what, int error) {
        if (fd >= 0) ::close(fd);
        ::unlink(temporary.c_str());
        return Failed(what, temporary, error);
    };
    if (!WriteAll(fd, bytes)) return abandon("cannot write", errno);
    if (::fsync(fd) != 0) return abandon("cannot flush", errno);
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return abandon("cannot close", errno);
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        int error = errno;
        ::unlink(temporary.c_str());
        return Status::Failure(fmt::format("cannot replace {0} with {1}: {2}", path.string(),
                                           temporary.string(), ErrnoText(error)));
    }

    // The rename is only durable once the folder entry is on disk too. The new content is in
    // place either way, so a failure here is worth a warning, not a failed write.
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0 || ::fsync(folderFd) != 0) {
        Log::Warning("cannot sync folder {0}: {1}", folder.string(), ErrnoText(errno));
    }
    if (folderFd >= 0) ::close(folderFd);
    return Status::Ok();
}

Status LocalFileSystem::CreateFolders(const std::filesystem::path& path) {
    std::filesystem::path current;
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

Result<std::vector<std::string>> LocalFileSystem::ListFolder(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::directory_iterator it(path, error);
    if (error) {
        return Result<std::vector<std::string>>::Failure(
            fmt::format("cannot list folder {0}: {1}", path.string(), error.message()));
    }
    std::vector<std::string> names;
    for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
        std::string name = it->path().filename().string();
        std::error_code typeError;
        if (name.empty() || name[0] == '.' || !it->is_regular_file(typeError)) continue;
        names.push_back(std::move(name));
    }
    if (error) {
        return Result<std::vector<std::string>>::Failure(
            fmt::format("cannot list folder {0}: {1}", path.string(), error.message()));
    }
    std::sort(names.begin(), names.end());
    return Result<std::vector<std::string>>::Ok(std::move(names));
}

}  // namespace engine
