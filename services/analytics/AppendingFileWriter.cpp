/*
 * Appends lines through a descriptor that is opened on demand and kept between calls. Append
 * checks that the file still exists, opens it, makes room by rotating, then writes; a failed write
 * closes the descriptor so the next line starts afresh. The size field follows the open file and
 * drives rotation.
 */
#include "services/analytics/AppendingFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "engine/log/Log.h"

namespace hexfall {

AppendingFileWriter::AppendingFileWriter(std::filesystem::path path_, std::size_t maxBytes)
    : path(std::move(path_)), maxBytes(maxBytes) {}

AppendingFileWriter::~AppendingFileWriter() {
    Close();
}

bool AppendingFileWriter::Append(std::string_view line) {
    try {
        // A deleted file would still accept writes through the old descriptor, and the lines would
        // vanish with it.
        if (IsOpen() && FileWasDeleted()) Close();
        if (!IsOpen() && !Open()) return false;
        buffer.assign(line);
        buffer += '\n';
        // Needs the file open already, because Open sets size. Rotation closes it, hence the
        // second Open.
        RotateIfFull(buffer.size());
        if (!IsOpen() && !Open()) return false;
        if (!WriteAll(buffer)) {
            ReportFailure("write", errno);
            Close();  // reopened by the next line: the file may have been moved or deleted
            return false;
        }
        size += buffer.size();
        failing = false;
        return true;
    } catch (...) {
        return false;
    }
}

bool AppendingFileWriter::Open() {
    // Read access is for the pread of the last byte below.
    fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        ReportFailure("open", errno);
        return false;
    }
    // A line cut off earlier (a crash mid-write, a full disk) is closed first, so the next line
    // starts on a line of its own.
    struct stat info {};
    size = 0;
    if (::fstat(fd, &info) == 0 && info.st_size > 0) {
        size = static_cast<std::size_t>(info.st_size);
        char last = '\n';
        if (::pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n' && !WriteAll("\n")) {
            ReportFailure("write", errno);
            Close();
            return false;
        }
    }
    return true;
}

void AppendingFileWriter::RotateIfFull(std::size_t adding) {
    // With a limit of 100 and 90 bytes present, adding 10 stays and adding 11 rotates. An empty
    // file takes a line of whatever length, since rotating it would gain no room.
    if (maxBytes == 0 || size == 0 || size + adding <= maxBytes) return;
    Close();
    const std::filesystem::path rotated = RotatedPath();
    if (::rename(path.c_str(), rotated.c_str()) != 0) ReportFailure("rotate", errno);
}

bool AppendingFileWriter::FileWasDeleted() const {
    struct stat info {};
    return ::fstat(fd, &info) != 0 || info.st_nlink == 0;
}

void AppendingFileWriter::Close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

bool AppendingFileWriter::WriteAll(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (written == 0) {
            // Gives the caller's report a reason, as a zero-byte write sets no error.
            errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void AppendingFileWriter::ReportFailure(const char* what, int error) {
    if (failing) return;
    failing = true;
    engine::Log::Error("cannot {0} {1}: {2}", what, path.string(),
                       std::generic_category().message(error));
}

}  // namespace hexfall
