#include "engine/platform/FileSystem.h"

namespace engine {

Result<std::string> FileSystem::ReadFile(const std::filesystem::path& path) {
    BoundedRead read = ReadBounded(path, NO_LIMIT);
    if (!read) return Result<std::string>::Failure(std::move(read.error));
    return Result<std::string>::Ok(std::move(read.bytes));
}

std::filesystem::path FileSystem::TemporaryPathFor(const std::filesystem::path& target) {
    std::filesystem::path temporary = target;
    temporary += ".tmp";
    return temporary;
}

bool FileSystem::DiscardInterruptedWrite(const std::filesystem::path& target) {
    std::filesystem::path temporary = TemporaryPathFor(target);
    if (!Exists(temporary)) return false;
    return Remove(temporary).IsOk();
}

}  // namespace engine
