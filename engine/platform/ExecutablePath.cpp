/*
 * Resolves the running program's link and derives folders from it by path arithmetic; a failed
 * read becomes an empty path that the later steps pass on.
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

namespace {

std::filesystem::path FromExecutableFolder(const char* relative) {
    const std::filesystem::path folder = ExecutableFolder();
    // Joining onto an empty folder would give a path relative to the working directory.
    return folder.empty() ? folder : (folder / relative).lexically_normal();
}

}  // namespace

std::filesystem::path InstalledLibraryFolder() {
    return FromExecutableFolder(HEXFALL_LIB_FROM_BIN);
}

std::filesystem::path InstalledDataFolder() {
    return FromExecutableFolder(HEXFALL_DATA_FROM_BIN);
}

}  // namespace engine
