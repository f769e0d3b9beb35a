/*
 * Resolves the kernel's link to the running binary; a failed read gives an empty path, whose
 * parent is empty too.
 */
#include "engine/platform/ExecutablePath.h"

#include <system_error>

namespace engine {

std::filesystem::path ExecutablePath() {
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : path;
}

std::filesystem::path ExecutableFolder() {
    return ExecutablePath().parent_path();
}

}  // namespace engine
