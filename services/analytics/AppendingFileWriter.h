#pragma once
// Appends lines to one file, never rewriting what is already there: each line goes out in one
// write and reaches the file before Append returns. The file is created (private to the user)
// on the first line, and again when it was deleted meanwhile. A line that cannot be written is
// dropped; the first failure of a run of failures is logged with the path and the reason, and
// later lines try again. With a size limit, a file that would grow past it is first moved to
// "<path>.1" (replacing the one before), so the two files together stay bounded. Nothing here
// throws.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace hexfall {

class AppendingFileWriter {
public:
    /// `maxBytes` 0: no limit.
    explicit AppendingFileWriter(std::filesystem::path path, std::size_t maxBytes = 0);
    ~AppendingFileWriter();
    AppendingFileWriter(const AppendingFileWriter&) = delete;
    AppendingFileWriter& operator=(const AppendingFileWriter&) = delete;

    /// Writes `line` and a newline. False when it could not be written.
    bool Append(std::string_view line);

    const std::filesystem::path& Path() const { return path; }
    std::filesystem::path RotatedPath() const { return path.string() + ".1"; }
    bool IsOpen() const { return fd >= 0; }

private:
    bool Open();
    void RotateIfFull(std::size_t adding);
    void Close();
    bool FileWasDeleted() const;
    bool WriteAll(std::string_view bytes);
    void ReportFailure(const char* what, int error);

    std::filesystem::path path;
    std::size_t maxBytes;
    std::size_t size = 0;  // of the open file
    std::string buffer;
    int fd = -1;
    bool failing = false;
};

}  // namespace hexfall
