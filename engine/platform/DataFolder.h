#pragma once
// The game's private persistent folder: the profile, the log and the local game-services and
// analytics files live here. By default it is $XDG_DATA_HOME/hexfall, or
// $HOME/.local/share/hexfall when that is unset; the command line may name another folder.
// It is created on first use, and only plain file names resolve inside it, so no name from a
// setting or a data file can reach outside.

#include <filesystem>
#include <string_view>

#include "engine/platform/Result.h"

namespace engine {

class FileSystem;

class DataFolder {
public:
    /// The folder's own name under the user's data home.
    static constexpr std::string_view FolderName = "hexfall";

    /// `files` must outlive this object.
    DataFolder(FileSystem& files, std::filesystem::path root);

    /// Where the folder goes by default, given the values of XDG_DATA_HOME and HOME (either may
    /// be null). Relative values are ignored, as the XDG rules ask.
    static Result<std::filesystem::path> DefaultRoot(const char* xdgDataHome, const char* home);
    /// DefaultRoot from this process's environment, falling back on the password database's
    /// home folder.
    static Result<std::filesystem::path> DefaultRootFromEnvironment();

    const std::filesystem::path& Root() const { return root; }
    /// Creates the folder when it does not exist (any more).
    Status Ensure();
    /// The path of a file inside the folder, creating the folder if needed. Refuses anything but
    /// a plain file name (see CheckName).
    Result<std::filesystem::path> Resolve(std::string_view name);

    /// Accepts a single file name: not empty, not "." or "..", no "/" or "\", no control
    /// characters, at most 255 bytes.
    static Status CheckName(std::string_view name);

private:
    FileSystem* files;
    std::filesystem::path root;
};

}  // namespace engine
