/*
 * Builds the shared, non-virtual operations on the virtual ones, so each implementation gets the
 * same reading and clean-up behaviour.
 */
#include "engine/platform/FileSystem.h"

namespace engine {

Result<std::string> FileSystem::ReadFile(const std::filesystem::path& path) {
    BoundedRead read = ReadBounded(path, NO_LIMIT);
    if (!read) return Result<std::string>::Failure(std::move(read.error));
    return Result<std::string>::Ok(std::move(read.bytes));
}

std::filesystem::path FileSystem::TemporaryPathFor(const std::filesystem::path& target) {
    std::filesystem::path temporary = target;
    // `+=` appends without a separator: "a/save" becomes "a/save.tmp", in the same folder as its
    // target.
    temporary += ".tmp";
    return temporary;
}

bool FileSystem::DiscardInterruptedWrite(const std::filesystem::path& target) {
    bool removed = false;
    const std::filesystem::path temporary = TemporaryPathFor(target);
    if (Exists(temporary)) removed = Remove(temporary).IsOk();
    // The fresh names used while something blocked the usual one.
    const std::string prefix = temporary.filename().string() + "-";
    // When the folder cannot be listed, this step is skipped and the result rests on the usual
    // name alone.
    if (auto names = ListEntries(target.parent_path(), EntryKinds::ANY_BUT_FOLDERS)) {
        for (const std::string& name : names.Value()) {
            // For a target "save" this matches "save.tmp-1" but not "save.tmp" or "save.tmpx".
            if (name.compare(0, prefix.size(), prefix) == 0 &&
                Remove(target.parent_path() / name)) {
                removed = true;
            }
        }
    }
    return removed;
}

}  // namespace engine
