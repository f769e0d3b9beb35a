#include "engine/platform/MemoryFileSystem.h"

#include <fmt/format.h>

namespace engine {

MemoryFileSystem::MemoryFileSystem() {
    folders.insert("/");
}

std::string MemoryFileSystem::Key(const std::filesystem::path& path) {
    std::string key = path.lexically_normal().string();
    while (key.size() > 1 && key.back() == '/') key.pop_back();
    return key;
}

bool MemoryFileSystem::FolderExists(const std::string& key) const {
    return key.empty() || folders.count(key) != 0;
}

std::size_t MemoryFileSystem::UsedBytes() const {
    std::size_t used = 0;
    for (const auto& [path, bytes] : files) used += bytes.size();
    return used;
}

Result<std::string> MemoryFileSystem::ReadFile(const std::filesystem::path& path) {
    std::string key = Key(path);
    if (unreadable.count(key)) {
        return Result<std::string>::Failure(
            fmt::format("cannot read {0}: Input/output error", key));
    }
    auto found = files.find(key);
    if (found == files.end()) {
        return Result<std::string>::Failure(
            fmt::format("cannot open {0}: No such file or directory", key));
    }
    return Result<std::string>::Ok(found->second);
}

bool MemoryFileSystem::Exists(const std::filesystem::path& path) {
    std::string key = Key(path);
    return files.count(key) != 0 || folders.count(key) != 0;
}

Status MemoryFileSystem::Remove(const std::filesystem::path& path) {
    files.erase(Key(path));
    return Status::Ok();
}

Status MemoryFileSystem::Rename(const std::filesystem::path& from,
                                const std::filesystem::path& to) {
    std::string fromKey = Key(from), toKey = Key(to);
    auto found = files.find(fromKey);
    if (found == files.end() || !FolderExists(Key(std::filesystem::path(toKey).parent_path()))) {
        return Status::Failure(
            fmt::format("cannot rename {0} to {1}: No such file or directory", fromKey, toKey));
    }
    if (folders.count(toKey)) {
        return Status::Failure(
            fmt::format("cannot rename {0} to {1}: Is a directory", fromKey, toKey));
    }
    std::string bytes = std::move(found->second);
    files.erase(found);
    files[toKey] = std::move(bytes);
    return Status::Ok();
}

Status MemoryFileSystem::WriteAtomic(const std::filesystem::path& path, std::string_view bytes) {
    ++atomicWrites;
    std::string key = Key(path);
    std::string temporary = Key(TemporaryPathFor(key));
    if (!FolderExists(Key(std::filesystem::path(key).parent_path()))) {
        return Status::Failure(
            fmt::format("cannot create {0}: No such file or directory", temporary));
    }
    if (folders.count(key)) {
        return Status::Failure(fmt::format("cannot create {0}: Is a directory", temporary));
    }

    files[temporary].clear();
    if (capacity) {
        std::size_t used = UsedBytes();
        std::size_t room = used >= *capacity ? 0 : *capacity - used;
        if (bytes.size() > room) {
            // What fit of the temporary file is removed again, as the real write does.
            files.erase(temporary);
            return Status::Failure(
                fmt::format("cannot write {0}: No space left on device", temporary));
        }
    }
    files[temporary] = std::string(bytes);

    if (crashBeforeRename) {
        crashBeforeRename = false;
        return Status::Failure(fmt::format("simulated crash before renaming {0}", temporary));
    }
    return Rename(temporary, key);
}

Status MemoryFileSystem::CreateFolders(const std::filesystem::path& path) {
    std::filesystem::path current;
    for (const auto& part : std::filesystem::path(Key(path))) {
        current /= part;
        std::string key = Key(current);
        if (files.count(key)) {
            return Status::Failure(
                fmt::format("cannot create folder {0}: a file is in the way", key));
        }
        folders.insert(key);
    }
    return Status::Ok();
}

Result<std::vector<std::string>> MemoryFileSystem::ListFolder(const std::filesystem::path& path) {
    std::string key = Key(path);
    if (!folders.count(key)) {
        return Result<std::vector<std::string>>::Failure(
            fmt::format("cannot list folder {0}: No such file or directory", key));
    }
    std::vector<std::string> names;  // std::map keeps them sorted already
    for (const auto& [file, bytes] : files) {
        std::filesystem::path filePath(file);
        std::string name = filePath.filename().string();
        if (Key(filePath.parent_path()) == key && !name.empty() && name[0] != '.') {
            names.push_back(name);
        }
    }
    return Result<std::vector<std::string>>::Ok(std::move(names));
}

void MemoryFileSystem::SetFile(const std::filesystem::path& path, std::string bytes) {
    std::string key = Key(path);
    CreateFolders(std::filesystem::path(key).parent_path());
    files[key] = std::move(bytes);
}

std::optional<std::string> MemoryFileSystem::FileContent(const std::filesystem::path& path) const {
    auto found = files.find(Key(path));
    if (found == files.end()) return std::nullopt;
    return found->second;
}

void MemoryFileSystem::FailReadsOf(const std::filesystem::path& path) {
    unreadable.insert(Key(path));
}

}  // namespace engine
