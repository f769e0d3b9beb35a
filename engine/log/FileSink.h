#pragma once
// Appends every line to a log file (normally "log.txt" in the data folder). The file starts
// empty each run; the previous run's file may be kept under another name ("log.1.txt"). With a
// size limit, a file that reaches it within the run moves to that name too and a new one
// starts, so a long session keeps at most twice the limit on disk. A file that
// cannot be opened or written, or that was deleted while open, is reopened for appending on the
// next line; the first failure of a streak is reported on stderr. Nothing here throws.

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/log/LogSink.h"

namespace engine {

class FileSink : public LogSink {
public:
    /// Put before each line when given (see LineStamp).
    using Stamp = std::function<std::string()>;

    /// Truncates or creates `path` now, first moving an existing file to `previous` when that
    /// is given. `maxBytes` (0: no limit) needs `previous`.
    explicit FileSink(std::filesystem::path path, const std::filesystem::path& previous = {},
                      Stamp stamp = {}, std::size_t maxBytes = 0);
    ~FileSink() override;
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;

    void Write(LogSeverity severity, std::string_view text) override;

    bool IsOpen() const { return file != nullptr; }
    const std::filesystem::path& Path() const { return path; }

private:
    bool Open(const char* mode);
    void Close();
    void ReportFailure(const char* what);
    bool FileWasDeleted() const;

    std::filesystem::path path;
    std::filesystem::path previous;
    Stamp stamp;
    std::size_t maxBytes;
    std::size_t written = 0;
    std::FILE* file = nullptr;
    bool failureReported = false;
};

}  // namespace engine
