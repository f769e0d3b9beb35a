#pragma once
// Data assets loaded by path from the assets folder: "Themes/blue" names the file
// "<root>/Themes/blue.json". Parsed JSON is cached, so loading a theme twice reads it once.
// A missing or broken asset gives a failed result whose message names the file (and, for bad
// JSON, the line and column), and an error line in the log; it never throws.
//
// Names are relative paths with "/" between parts; absolute names and ".." parts are refused,
// so nothing outside the root is read.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Result.h"

namespace engine {

class FileSystem;

/// One asset of a folder loaded by LoadJsonFolder.
struct JsonAsset {
    std::string name;  ///< e.g. "Themes/blue"
    Result<nlohmann::json> json = Result<nlohmann::json>::Failure("not loaded");
};

class Assets {
public:
    /// Reads real files under `root`.
    explicit Assets(std::filesystem::path root);
    /// Reads through `files`, which must outlive this object (tests pass a MemoryFileSystem).
    Assets(std::filesystem::path root, FileSystem& files);
    ~Assets();
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;

    /// The assets folder to use when the application names none: $HEXFALL_ASSETS_DIR, else an
    /// "assets" folder beside the executable, else the installed one (<prefix>/share/hexfall),
    /// else the source tree's "assets".
    static std::filesystem::path DefaultRoot();

    const std::filesystem::path& Root() const { return root; }
    /// Changes the root and empties the cache.
    void SetRoot(std::filesystem::path value);

    /// `name` without extension gets ".json" added; one ending in ".json" is used as it is.
    Result<nlohmann::json> LoadJson(std::string_view name);
    /// The exact file `name` (extension included), uncached.
    Result<std::string> LoadText(std::string_view name);
    /// Sorted file names directly inside a folder ("" is the root itself).
    Result<std::vector<std::string>> ListFolder(std::string_view folder);
    /// Every ".json" file of a folder, in ListFolder order, each loaded or failed on its own.
    /// Fails as a whole only when the folder cannot be listed.
    Result<std::vector<JsonAsset>> LoadJsonFolder(std::string_view folder);

    void ClearCache() { cache.clear(); }
    std::size_t CachedCount() const { return cache.size(); }

    /// Accepts relative names made of non-empty parts separated by "/", without "." or ".."
    /// parts, backslashes or control characters. `allowEmpty` admits "" (the root folder).
    static Status CheckName(std::string_view name, bool allowEmpty = false);

private:
    Result<std::filesystem::path> PathFor(std::string_view name, bool allowEmpty);

    std::filesystem::path root;
    std::unique_ptr<FileSystem> ownFiles;
    FileSystem* files;
    std::map<std::string, nlohmann::json, std::less<>> cache;
};

}  // namespace engine
