#pragma once
// Where the running program lives, read from /proc/self/exe. Libraries and assets shipped
// beside the executable are looked for there first.

#include <filesystem>

namespace engine {

/// Empty when it cannot be read.
std::filesystem::path ExecutablePath();
/// The folder of ExecutablePath(); empty when unknown.
std::filesystem::path ExecutableFolder();

}  // namespace engine
