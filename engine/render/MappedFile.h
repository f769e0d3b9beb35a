#pragma once
// Module-private: the bytes of a file, read-only, mapped rather than read. Only the pages that
// are touched take memory (a font's glyphs in use, not the whole face), and the system can drop
// them again as they are the file's own.

#include <cstddef>
#include <memory>
#include <string>

namespace engine::render_detail {

class MappedFile {
public:
    /// Null when the file cannot be opened or mapped, or is shorter than `minimumSize`.
    static std::shared_ptr<const MappedFile> Open(const std::string& path,
                                                  std::size_t minimumSize = 1);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const unsigned char* Data() const { return data; }
    std::size_t Size() const { return size; }

private:
    MappedFile(const unsigned char* data, std::size_t size) : data(data), size(size) {}
    const unsigned char* data;
    std::size_t size;
};

}  // namespace engine::render_detail
