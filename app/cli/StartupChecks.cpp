/*
 * Tries out the paths from the command line against the file system and answers with a message at
 * the first test that fails. The tests go from the kind of path to the right to use it, so the
 * message names the most basic problem. CheckDataFolder is the one that changes the disk, by
 * creating its folder.
 */
#include "app/cli/StartupChecks.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include <fmt/format.h>

#include "engine/log/PrintableText.h"

namespace hexfall {

namespace {
// On failure ::access leaves the cause in errno, and the callers put it in their message. No call
// that may change errno should come between.
bool Writable(const std::filesystem::path& path) {
    return ::access(path.c_str(), W_OK) == 0;
}
}  // namespace

std::string CheckScreenshotPath(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string shown = path.string();
    if (fs::is_directory(path, ec))
        return fmt::format("--screenshot \"{0}\" is a folder: name a file in it, such as {1}",
                           shown, (path / "shot.png").string());
    // A bare name such as "shot.png" has an empty parent path, which stands for the current
    // folder.
    fs::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    if (!fs::is_directory(folder, ec))
        return fmt::format(
            "--screenshot \"{0}\": the folder \"{1}\" does not exist: create it or name a file "
            "in an existing folder",
            shown, folder.string());
    // The file's own rights matter only when it exists; a new file needs just a writable folder.
    if (!Writable(folder) || (fs::exists(path, ec) && !Writable(path)))
        return fmt::format(
            "--screenshot \"{0}\" cannot be written ({1}): name a file in a folder you can write",
            shown, std::strerror(errno));
    return {};
}

std::string CheckDataFolder(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string shown = folder.string();
    if (fs::exists(folder, ec) && !fs::is_directory(folder, ec))
        return fmt::format("--data-dir \"{0}\" is a file, not a folder: name a folder", shown);
    // Creates missing parents too. The result is false for a folder that was already there, so
    // only `ec` tells a failure.
    fs::create_directories(folder, ec);
    if (ec)
        return fmt::format(
            "--data-dir \"{0}\" cannot be created ({1}): name a folder you can write", shown,
            ec.message());
    if (!Writable(folder))
        return fmt::format(
            "--data-dir \"{0}\" cannot be written ({1}): name a folder you can write", shown,
            std::strerror(errno));
    return {};
}

std::string CheckReplayFile(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Names are quoted made safe: one with a line break must not split the refusal's line.
    const std::string shown = engine::PrintableText(path.string(), 300);
    if (fs::is_directory(path, ec))
        return fmt::format("--replay \"{0}\" is a folder: name a replay file in it, such as {1}",
                           shown, (path / "last.replay").string());
    if (!fs::exists(path, ec))
        return fmt::format(
            "--replay \"{0}\" does not exist: name a replay file, such as replays/last.replay "
            "in the data folder",
            shown);
    // A pipe or a device would block the read, or never end it.
    if (!fs::is_regular_file(path, ec))
        return fmt::format(
            "--replay \"{0}\" is not a regular file (a pipe, a device or a socket): name a "
            "replay file",
            shown);
    // Opening the file tests the right to read it; the stream closes again on return.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return fmt::format("--replay \"{0}\" cannot be read ({1}): name a replay file you can read",
                           shown, std::strerror(errno));
    return {};
}

}  // namespace hexfall
