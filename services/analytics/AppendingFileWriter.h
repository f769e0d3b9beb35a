#pragma once
// Appends lines to one file, never rewriting what is already there: each line goes out in one
// write and reaches the file before Append returns. The file is created (private to the user)
// on the first line, and again when it was deleted meanwhile. A line that cannot be written is
// dropped; the first failure of a run of failures is logged with the path and the reason, and
// later lines try again. Nothing here throws.

#include <filesystem>
#include <string>
#include <string_view>

namespace hexfall {

class AppendingFileWriter {
public:
    explicit AppendingFileWriter(std::filesystem::path path);
    ~AppendingFileWriter();
    AppendingFileWriter(const AppendingFileWriter&) = delete;
    AppendingFileWriter& operator=(const AppendingFileWriter&) = delete;

    /// Writes `line` and a newline. False when it could not be written.
    bool Append(std::string_view line);

    const std::filesystem::path& Path() const { return path; }
    bool IsOpen() const { return fd >= 0; }

private:
    bool Open();
    void Close();
    bool FileWasDeleted() const;
    bool WriteAll(std::string_view bytes);
    void ReportFailure(const char* what, int error);

    std::filesystem::path path;
    std::string buffer;
    int fd = -1;
    bool failing = false;
};

}  // namespace hexfall
