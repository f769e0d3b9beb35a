/*
 * Maps a whole regular file read-only and ties the mapping to a shared object, whose destructor
 * unmaps it when the last owner lets go.
 */
#include "engine/render/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::render_detail {

std::shared_ptr<const MappedFile> MappedFile::Open(const std::string& path,
                                                   std::size_t minimumSize) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info {};
    void* mapped = MAP_FAILED;
    std::size_t size = 0;
    // An empty file is turned away here, as mmap refuses a length of zero.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        size = static_cast<std::size_t>(info.st_size);
        if (size >= minimumSize) mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    }
    ::close(fd);  // the mapping stays valid without it
    // A failed fstat, an unsuitable file, a short one and a failed mmap all end here.
    if (mapped == MAP_FAILED) return nullptr;
    return std::shared_ptr<const MappedFile>(
        new MappedFile(static_cast<const unsigned char*>(mapped), size));
}

MappedFile::~MappedFile() {
    ::munmap(const_cast<unsigned char*>(data), size);
}

}  // namespace engine::render_detail
