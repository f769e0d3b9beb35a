/*
 * Maps asset names to paths under one root, reads them through a FileSystem and returns each
 * outcome as a Result or Status. A name passes CheckName, by way of PathFor, before the file
 * system sees it. Fail logs an error where it first arises; callers that merely pass a failure on
 * use Failure, so it is not logged twice. LoadJson fills the cache and LoadJsonFolder gains from
 * it, while text and folder listings are read afresh on each call.
 */
#include "engine/assets/Assets.h"

#include <fmt/format.h>

#include <cstdlib>
#include <system_error>

#include "engine/assets/JsonDepth.h"
#include "engine/log/Log.h"
#include "engine/log/PrintableText.h"
#include "engine/platform/ExecutablePath.h"
#include "engine/platform/LocalFileSystem.h"

#ifndef HEXFALL_ASSETS_SOURCE_DIR
#define HEXFALL_ASSETS_SOURCE_DIR "assets"
#endif

namespace engine {

namespace {

constexpr std::string_view JSON_EXTENSION = ".json";

bool EndsWith(std::string_view text, std::string_view suffix) {
    // The size test must come first: with a shorter text the unsigned subtraction would wrap and
    // substr would throw.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The library prefixes its messages with "[json.exception.parse_error.101] "; the rest already
// says where ("parse error at line 3, column 5: ...").
std::string_view WithoutExceptionTag(std::string_view message) {
    if (!message.empty() && message[0] == '[') {
        std::size_t end = message.find("] ");
        if (end != std::string_view::npos) return message.substr(end + 2);
    }
    return message;
}

template <class T>
Result<T> Fail(std::string error) {
    // The message is passed as an argument, not as the format, so braces in an asset name are not
    // read as placeholders.
    Log::Error("{0}", error);
    return Result<T>::Failure(std::move(error));
}

}  // namespace

// `files` points into `ownFiles`, which works because the class declares `ownFiles` first and
// members are initialised in declaration order.
Assets::Assets(std::filesystem::path root)
    : root(std::move(root)), ownFiles(std::make_unique<LocalFileSystem>()), files(ownFiles.get()) {}

Assets::Assets(std::filesystem::path root, FileSystem& files)
    : root(std::move(root)), files(&files) {}

// Defined here because the header only forward-declares FileSystem, and unique_ptr needs the
// complete type to delete it.
Assets::~Assets() = default;

std::filesystem::path Assets::DefaultRoot() {
    // An empty variable counts as unset. A non-empty one is returned without checking that the
    // folder exists.
    if (const char* configured = std::getenv("HEXFALL_ASSETS_DIR"); configured && *configured) {
        return configured;
    }
    // Passing an error code keeps is_directory from throwing; a folder that cannot be examined
    // just counts as absent.
    std::error_code error;
    for (const std::filesystem::path& folder : {ExecutableFolder(), InstalledDataFolder()}) {
        if (folder.empty()) continue;
        std::filesystem::path assets = folder / "assets";
        if (std::filesystem::is_directory(assets, error)) return assets;
    }
    return HEXFALL_ASSETS_SOURCE_DIR;
}

void Assets::SetRoot(std::filesystem::path value) {
    root = std::move(value);
    // Cache keys are names without the root, so old entries would otherwise answer for files under
    // the new root.
    cache.clear();
}

Status Assets::CheckName(std::string_view name, bool allowEmpty) {
    auto refuse = [&](std::string_view why) {
        return Status::Failure(
            fmt::format("refused asset name \"{0}\": {1}", PrintableText(name, 120), why));
    };
    if (name.empty()) return allowEmpty ? Status::Ok() : refuse("empty");
    if (name.front() == '/') return refuse("absolute names are not allowed");
    // Unsigned, because UTF-8 bytes above 0x7f would be negative in a signed char and get refused
    // as control characters.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f) return refuse("control characters are not allowed");
        if (c == '\\') return refuse("use '/' between folders");
    }
    std::size_t start = 0;
    // The `<=` catches a trailing slash: for "a/" the second pass starts at 2, equal to the size,
    // and finds an empty part. For "a" start becomes 2, past the size of 1, and the loop ends.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view part = name.substr(start, end - start);
        if (part.empty()) return refuse("empty folder part");
        if (part == "." || part == "..") return refuse("'.' and '..' parts are not allowed");
        start = end + 1;
    }
    return Status::Ok();
}

Result<std::filesystem::path> Assets::PathFor(std::string_view name, bool allowEmpty) {
    Status valid = CheckName(name, allowEmpty);
    if (!valid) return Fail<std::filesystem::path>(valid.Error());
    // Appending an absolute path would discard the root, so the name has to be checked before this
    // join.
    return Result<std::filesystem::path>::Ok(name.empty() ? root : root / std::string(name));
}

Result<nlohmann::json> Assets::LoadJson(std::string_view name) {
    // Tested before the extension is added, since "" would become ".json" and pass the name check.
    if (name.empty()) return Fail<nlohmann::json>("refused asset name \"\": empty");
    std::string file(name);
    if (!EndsWith(file, JSON_EXTENSION)) file += JSON_EXTENSION;
    // The lookup can precede the name check because a key is stored only after its name passed and
    // its file parsed. Failures are not stored, so a broken file is read again on the next call.
    if (auto cached = cache.find(file); cached != cache.end()) {
        return Result<nlohmann::json>::Ok(cached->second);
    }
    Result<std::filesystem::path> path = PathFor(file, false);
    if (!path) return Result<nlohmann::json>::Failure(path.Error());
    Result<std::string> text = files->ReadFile(path.Value());
    if (!text) {
        return Fail<nlohmann::json>(fmt::format("cannot load asset {0}: {1}", file, text.Error()));
    }

    if (auto deep = FindJsonTooDeep(text.Value())) {
        return Fail<nlohmann::json>(
            fmt::format("bad JSON in asset {0} ({1}): nested deeper than "
                        "{2} levels at byte {3}",
                        file, path.Value().string(), MAX_JSON_DEPTH, *deep));
    }
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text.Value());
    } catch (const nlohmann::json::exception& error) {
        return Fail<nlohmann::json>(
            fmt::format("bad JSON in asset {0} ({1}): {2}", file, path.Value().string(),
                        PrintableText(WithoutExceptionTag(error.what()), 400)));
    }
    // Copy into the cache first, then move the local value out. The caller owns its result and can
    // change it without touching the cached one.
    cache.emplace(file, json);
    return Result<nlohmann::json>::Ok(std::move(json));
}

Result<std::string> Assets::LoadText(std::string_view name) {
    Result<std::filesystem::path> path = PathFor(name, false);
    if (!path) return Result<std::string>::Failure(path.Error());
    Result<std::string> text = files->ReadFile(path.Value());
    if (!text) {
        return Fail<std::string>(fmt::format("cannot load asset {0}: {1}", name, text.Error()));
    }
    return text;
}

Result<std::vector<std::string>> Assets::ListFolder(std::string_view folder) {
    Result<std::filesystem::path> path = PathFor(folder, true);
    if (!path) return Result<std::vector<std::string>>::Failure(path.Error());
    Result<std::vector<std::string>> names = files->ListFolder(path.Value());
    if (!names) {
        return Fail<std::vector<std::string>>(
            fmt::format("cannot list asset folder \"{0}\": {1}", folder, names.Error()));
    }
    return names;
}

Result<std::vector<JsonAsset>> Assets::LoadJsonFolder(std::string_view folder) {
    Result<std::vector<std::string>> names = ListFolder(folder);
    if (!names) return Result<std::vector<JsonAsset>>::Failure(names.Error());
    std::vector<JsonAsset> assets;
    for (const std::string& file : names.Value()) {
        if (!EndsWith(file, JSON_EXTENSION)) continue;
        // The extension is cut for the reported name and LoadJson puts it back: "blue.json" in
        // "Themes" is listed as "Themes/blue" and read from "Themes/blue.json".
        std::string stem = file.substr(0, file.size() - JSON_EXTENSION.size());
        std::string name = folder.empty() ? stem : fmt::format("{0}/{1}", folder, stem);
        Result<nlohmann::json> json = LoadJson(name);
        // A failed load is kept as an entry too, so one broken file does not hide the others.
        assets.push_back({std::move(name), std::move(json)});
    }
    return Result<std::vector<JsonAsset>>::Ok(std::move(assets));
}

}  // namespace engine
