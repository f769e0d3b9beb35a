/*
 * Works out where the data folder lies and turns plain file names into paths inside it. The root
 * comes from XDG_DATA_HOME, then HOME, then the password database, with the choice itself kept in
 * DefaultRoot, which depends only on its arguments. Resolve runs CheckName and then Ensure before
 * it joins a path, logging and returning the first failure.
 */
#include "engine/platform/DataFolder.h"

#include <fmt/format.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "engine/log/Log.h"
#include "engine/log/PrintableText.h"
#include "engine/platform/FileSystem.h"

namespace engine {

namespace {

// An empty string is refused too, as its first character is the terminator.
bool IsAbsolute(const char* value) {
    return value && value[0] == '/';
}

}  // namespace

DataFolder::DataFolder(FileSystem& files, std::filesystem::path root)
    : files(&files), root(std::move(root)) {}

Result<std::filesystem::path> DataFolder::DefaultRoot(const char* xdgDataHome, const char* home) {
    if (IsAbsolute(xdgDataHome)) {
        return Result<std::filesystem::path>::Ok(std::filesystem::path(xdgDataHome) / FolderName);
    }
    if (IsAbsolute(home)) {
        return Result<std::filesystem::path>::Ok(std::filesystem::path(home) / ".local" / "share" /
                                                 FolderName);
    }
    return Result<std::filesystem::path>::Failure(
        "no data folder: neither XDG_DATA_HOME nor HOME names an absolute folder");
}

Result<std::filesystem::path> DataFolder::DefaultRootFromEnvironment() {
    const char* home = std::getenv("HOME");
    std::string passwordHome;
    if (!IsAbsolute(home)) {
        long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
        // sysconf gives -1 when it has no fixed limit, hence the fallback size.
        std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
        passwd entry{};
        passwd* found = nullptr;
        // getpwuid_r returns 0 even when the user has no entry and reports that by a null `found`,
        // so both are tested.
        if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
            found->pw_dir) {
            // `pw_dir` points into `buffer`, which ends with this block; the copy keeps `home`
            // valid for the call below.
            passwordHome = found->pw_dir;
            home = passwordHome.c_str();
        }
    }
    // XDG_DATA_HOME still takes precedence over a home found in the password database.
    return DefaultRoot(std::getenv("XDG_DATA_HOME"), home);
}

Status DataFolder::Ensure() {
    // Checked every time: the folder may be deleted while the game runs.
    Status created = files->CreateFolders(root);
    if (!created) Log::Error("data folder unavailable: {0}", created.Error());
    return created;
}

Result<std::filesystem::path> DataFolder::Resolve(std::string_view name) {
    Status valid = CheckName(name);
    if (!valid) {
        Log::Error("{0}", valid.Error());
        return Result<std::filesystem::path>::Failure(valid.Error());
    }
    // Runs after the name check, so a refused name doesn't cause the folder to be created.
    Status ready = Ensure();
    if (!ready) return Result<std::filesystem::path>::Failure(ready.Error());
    return Result<std::filesystem::path>::Ok(root / std::filesystem::path(name));
}

Status DataFolder::CheckName(std::string_view name) {
    auto refuse = [&](std::string_view why) {
        return Status::Failure(
            fmt::format("refused data file name \"{0}\": {1}", PrintableText(name, 80), why));
    };
    if (name.empty()) return refuse("empty");
    if (name == "." || name == "..") return refuse("not a file name");
    if (name.size() > 255) return refuse("longer than 255 bytes");
    // Read as unsigned so that UTF-8 bytes from 0x80 up pass; as signed values they would be
    // negative and count as control characters.
    for (unsigned char c : name) {
        if (c == '/' || c == '\\') return refuse("folder separators are not allowed");
        if (c < 0x20 || c == 0x7f) return refuse("control characters are not allowed");
    }
    return Status::Ok();
}

}  // namespace engine
