#pragma once
// Where the running program lives, read from /proc/self/exe. Libraries and assets shipped
// beside the executable are looked for there first, then where an install put them relative to
// the executable's folder (<prefix>/bin beside <prefix>/lib/hexfall and <prefix>/share/hexfall),
// so an installed game runs from any prefix.

#include <filesystem>

namespace engine {

/// Empty when it cannot be read.
std::filesystem::path ExecutablePath();
/// The folder of ExecutablePath(); empty when unknown.
std::filesystem::path ExecutableFolder();
/// The installed game's private libraries (<prefix>/lib/hexfall); empty when unknown.
std::filesystem::path InstalledLibraryFolder();
/// The installed game's data: assets and the like (<prefix>/share/hexfall); empty when unknown.
std::filesystem::path InstalledDataFolder();

}  // namespace engine
