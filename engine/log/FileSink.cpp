/*
 * Turns each log line into one write and one flush on a C file handle, so a finished line has left
 * the process's own buffer when Write returns. A null handle is the sign that the file needs
 * reopening: a failed write or a detected deletion closes it, and Write reopens it for appending
 * before the next line goes out.
 */
#include "engine/log/FileSink.h"

#include <fmt/format.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace engine {

FileSink::FileSink(std::filesystem::path path, const std::filesystem::path& previous, Stamp stamp,
                   std::size_t maxBytes)
    : path(std::move(path)), previous(previous), stamp(std::move(stamp)), maxBytes(maxBytes) {
    if (!previous.empty()) {
        std::error_code ignored;  // no earlier log is fine
        // The parameter `path` was moved from in the initialiser list, so only the member still
        // holds the name.
        std::filesystem::rename(this->path, previous, ignored);
    }
    Open("w");
}

FileSink::~FileSink() {
    Close();
}

void FileSink::Write(LogSeverity severity, std::string_view text) {
    try {
        if (file && FileWasDeleted()) Close();
        if (!file && !Open("a")) return;
        std::string line =
            stamp ? fmt::format("{0} [{1}] {2}\n", stamp(), LogSeverityName(severity), text)
                  : fmt::format("[{0}] {1}\n", LogSeverityName(severity), text);
        // With a limit of 100 and 90 bytes written, a 20-byte line would make 110, so the file
        // rotates first. `written > 0` lets an oversized line into a fresh file instead of
        // rotating an empty one.
        if (maxBytes > 0 && !previous.empty() && written > 0 && written + line.size() > maxBytes) {
            // The run's earlier lines take the previous file's place.
            Close();
            std::error_code ignored;
            std::filesystem::rename(path, previous, ignored);
            written = 0;
            if (!Open("w")) return;
        }
        if (std::fwrite(line.data(), 1, line.size(), file) != line.size() ||
            std::fflush(file) != 0) {
            ReportFailure("write");
            Close();
            return;
        }
        written += line.size();
        failureReported = false;
    } catch (...) {
    }
}

bool FileSink::Open(const char* mode) {
    file = std::fopen(path.c_str(), mode);
    if (!file) {
        ReportFailure("open");
        return false;
    }
    return true;
}

void FileSink::Close() {
    if (file) std::fclose(file);
    file = nullptr;
}

void FileSink::ReportFailure(const char* what) {
    if (failureReported) return;
    failureReported = true;
    // Copied before formatting, which may itself change errno.
    int error = errno;
    try {
        std::string line = fmt::format("[error] cannot {0} log file {1}: {2}\n", what,
                                       path.string(), std::generic_category().message(error));
        std::fwrite(line.data(), 1, line.size(), stderr);
    } catch (...) {
    }
}

bool FileSink::FileWasDeleted() const {
    struct stat info {};
    // A link count of zero means the name is gone although the handle still works.
    return ::fstat(::fileno(file), &info) != 0 || info.st_nlink == 0;
}

}  // namespace engine
