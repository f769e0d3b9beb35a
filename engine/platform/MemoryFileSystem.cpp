/*
 * Keeps file contents in a map and folder names in a set, both under the normalised path that
 * Key() makes, so each lookup must go through Key() first. Replace() walks through the temporary
 * file, the kept copy and the final rename as separate map changes, which lets a test stop it
 * between them and inspect what is left. Capacity, read failures and simulated crashes are plain
 * settings that Replace() and ReadBounded() consult.
 */
#include "engine/platform/MemoryFileSystem.h"

#include <fmt/format.h>

namespace engine {

MemoryFileSystem::MemoryFileSystem() {
    folders.insert("/");
}

// Gives all spellings of a path one key: "/saves/./a/../b/" normalises to "/saves/b/" and ends as
// "/saves/b". The size check keeps "/" itself from becoming empty.
std::string MemoryFileSystem::Key(const std::filesystem::path& path) {
    std::string key = path.lexically_normal().string();
    while (key.size() > 1 && key.back() == '/') key.pop_back();
    return key;
}

bool MemoryFileSystem::FolderExists(const std::string& key) const {
    // An empty key is the parent of a bare relative name such as "save.dat" and counts as
    // existing.
    return key.empty() || folders.count(key) != 0;
}

std::size_t MemoryFileSystem::UsedBytes() const {
    std::size_t used = 0;
    for (const auto& [path, bytes] : files) used += bytes.size();
    return used;
}

BoundedRead MemoryFileSystem::ReadBounded(const std::filesystem::path& path, std::size_t maxBytes) {
    std::string key = Key(path);
    BoundedRead read;
    auto fail = [&](ReadFailure failure, std::string error) {
        read.failure = failure;
        read.error = std::move(error);
        return read;
    };
    // The order decides which failure is reported: a path marked as denied or unreadable still
    // reads as missing while no file is there. The marks belong to the path, so they outlast
    // removing or replacing the file.
    if (folders.count(key)) {
        return fail(ReadFailure::NOT_A_FILE,
                    fmt::format("cannot read {0}: not a regular file", key));
    }
    auto found = files.find(key);
    if (found == files.end()) {
        return fail(ReadFailure::MISSING,
                    fmt::format("cannot open {0}: No such file or directory", key));
    }
    if (denied.count(key)) {
        return fail(ReadFailure::DENIED, fmt::format("cannot open {0}: Permission denied", key));
    }
    if (unreadable.count(key)) {
        return fail(ReadFailure::IO_ERROR, fmt::format("cannot read {0}: Input/output error", key));
    }
    if (found->second.size() > maxBytes) {
        return fail(ReadFailure::TOO_LARGE,
                    fmt::format("cannot read {0}: {1} bytes is over the limit of {2}", key,
                                found->second.size(), maxBytes));
    }
    read.bytes = found->second;
    return read;
}

bool MemoryFileSystem::IsLink(const std::filesystem::path&) {
    return false;  // it has no links
}

bool MemoryFileSystem::Exists(const std::filesystem::path& path) {
    std::string key = Key(path);
    return files.count(key) != 0 || folders.count(key) != 0;
}

Status MemoryFileSystem::Remove(const std::filesystem::path& path) {
    // Erasing a missing key does nothing, so an absent file counts as removed.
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
    // Taken out before the erase, which destroys the entry. Erasing before inserting also keeps
    // the content when both names are the same. A file already at the target is overwritten.
    std::string bytes = std::move(found->second);
    files.erase(found);
    files[toKey] = std::move(bytes);
    return Status::Ok();
}

Status MemoryFileSystem::Replace(const std::filesystem::path& path, std::string_view bytes,
                                 const std::filesystem::path& previous) {
    // Counts attempts, so writes that fail are included.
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

    // Empties a temporary left by an earlier crash before space is measured, so its old bytes are
    // not charged.
    files[temporary].clear();
    if (capacity) {
        std::size_t used = UsedBytes();
        // Usage can already be above the capacity, as SetFile() does not check it, and the
        // unsigned subtraction would then wrap. The old file still counts: with a capacity of 100
        // and 60 used by it, a new content of 50 finds room for 40 and fails.
        std::size_t room = used >= *capacity ? 0 : *capacity - used;
        if (bytes.size() > room) {
            // What fit of the temporary file is removed again, as the real write does.
            files.erase(temporary);
            return Status::Failure(
                fmt::format("cannot write {0}: No space left on device", temporary));
        }
    }
    files[temporary] = std::string(bytes);

    // Disarmed as it fires, so one request stops one write. A write that failed earlier leaves it
    // armed for the next.
    if (crashBeforeRename) {
        crashBeforeRename = false;
        return Status::Failure(fmt::format("simulated crash before renaming {0}", temporary));
    }
    // Without an old file there is nothing to keep, and a crash requested between the renames
    // stays armed for a later write.
    if (!previous.empty() && files.count(key)) {
        // Fails, for example, when the folder of `previous` does not exist; the target is then
        // unchanged.
        if (Status kept = Rename(key, previous); !kept) {
            files.erase(temporary);
            return kept;
        }
        // Here the old content is at `previous`, the new one at the temporary name, and nothing at
        // the target.
        if (crashBetweenRenames) {
            crashBetweenRenames = false;
            return Status::Failure(fmt::format("simulated crash before renaming {0}", temporary));
        }
    }
    return Rename(temporary, key);
}

Status MemoryFileSystem::CreateFolders(const std::filesystem::path& path) {
    std::filesystem::path current;
    for (const auto& part : std::filesystem::path(Key(path))) {
        current /= part;
        std::string key = Key(current);
        // Folders added before the blocking file was met stay in place.
        if (files.count(key)) {
            return Status::Failure(
                fmt::format("cannot create folder {0}: a file is in the way", key));
        }
        folders.insert(key);
    }
    return Status::Ok();
}

Result<std::vector<std::string>> MemoryFileSystem::ListEntries(const std::filesystem::path& path,
                                                               EntryKinds) {
    std::string key = Key(path);
    if (!folders.count(key)) {
        return Result<std::vector<std::string>>::Failure(
            fmt::format("cannot list folder {0}: No such file or directory", key));
    }
    std::vector<std::string> names;  // std::map keeps them sorted already
    // Only direct children match: for "/saves", "/saves/a.dat" is listed and "/saves/old/b.dat" is
    // not. Folders are not in `files`, so the requested kind makes no difference.
    for (const auto& [file, bytes] : files) {
        std::filesystem::path filePath(file);
        std::string name = filePath.filename().string();
        if (Key(filePath.parent_path()) == key && !name.empty() && name[0] != '.') {
            names.push_back(name);
        }
    }
    return Result<std::vector<std::string>>::Ok(std::move(names));
}

// Goes around the capacity, the crash settings and the write count.
void MemoryFileSystem::SetFile(const std::filesystem::path& path, std::string bytes) {
    std::string key = Key(path);
    CreateFolders(std::filesystem::path(key).parent_path());
    files[key] = std::move(bytes);
}

// Ignores the read failures set for the path, and tells a missing file (nothing) from an empty one
// (an empty string).
std::optional<std::string> MemoryFileSystem::FileContent(const std::filesystem::path& path) const {
    auto found = files.find(Key(path));
    if (found == files.end()) return std::nullopt;
    return found->second;
}

void MemoryFileSystem::FailReadsOf(const std::filesystem::path& path) {
    unreadable.insert(Key(path));
}

void MemoryFileSystem::DenyReadsOf(const std::filesystem::path& path) {
    denied.insert(Key(path));
}

}  // namespace engine
