#pragma once
// Checks made before a run starts, so a path that cannot be used is refused at once rather than
// after a whole game has been played. Each returns an empty text when the path is usable, or a
// message that says what is wrong and what would work.

#include <filesystem>
#include <string>

namespace hexfall {

/// The PNG file --screenshot names: its folder must exist and be writable, and the path must
/// not be a folder.
std::string CheckScreenshotPath(const std::filesystem::path& path);

/// The folder --data-dir names: created when missing, and it must be a writable folder.
std::string CheckDataFolder(const std::filesystem::path& folder);

/// The file --replay names: it must exist, be a file and be readable.
std::string CheckReplayFile(const std::filesystem::path& path);

}  // namespace hexfall
