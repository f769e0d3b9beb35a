#include "engine/platform/FileSystem.h"

namespace engine {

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
