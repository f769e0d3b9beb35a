/*
 * Guards one file by passing each save through a block check, the data folder check and an atomic
 * replace. KeepAside renames a file its owner cannot use to a numbered name; if that fails it
 * calls BlockSaves, and the stored reason makes Save refuse from then on. Nothing here clears the
 * reason, so the block lasts as long as the object.
 */
#include "engine/platform/GuardedFile.h"

#include <charconv>
#include <utility>

#include "engine/log/Log.h"
#include "engine/platform/DataFolder.h"

namespace engine {

namespace {

// Names probed past the highest number in use, for names taken by something ListFolder does
// not show (a folder, a file created meanwhile).
constexpr int MAX_PROBES = 1000;
// Numbers of kept files stay well inside an int.
constexpr int MAX_NUMBER = 1'000'000'000;

}  // namespace

GuardedFile::GuardedFile(FileSystem& files, DataFolder& folder, std::string_view name,
                         std::string label, std::size_t maxBytes, bool keepPrevious)
    : files(files),
      folder(folder),
      label(std::move(label)),
      path(folder.Root() / std::filesystem::path(name)),
      previousPath(path.string() + PREVIOUS_SUFFIX),
      maxBytes(maxBytes),
      keepPrevious(keepPrevious) {}

bool GuardedFile::DiscardInterruptedWrite() {
    if (!files.DiscardInterruptedWrite(path)) return false;
    Log::Warning("{0}: removed the unfinished save {1}", label,
                 FileSystem::TemporaryPathFor(path).string());
    return true;
}

// Goes past the highest number instead of filling gaps: with "save.corrupt-1" and "save.corrupt-4"
// present it returns 5. It returns 1 when none match or the folder cannot be listed.
int GuardedFile::FirstFreeNumber(const std::filesystem::path& which) {
    const std::string prefix = which.filename().string() + CORRUPT_SUFFIX;
    int highest = 0;
    if (auto names = files.ListFolder(which.parent_path())) {
        for (const std::string& name : names.Value()) {
            if (name.compare(0, prefix.size(), prefix) != 0) continue;
            const char* first = name.data() + prefix.size();
            const char* last = name.data() + name.size();
            int n = 0;
            auto [end, error] = std::from_chars(first, last, n);
            // The digits must run to the end of the name, so "save.corrupt-2.bak" does not count,
            // nor does a number too large for an int.
            if (error == std::errc() && end == last && n > highest && n < MAX_NUMBER) highest = n;
        }
    }
    return highest + 1;
}

std::filesystem::path GuardedFile::KeepAside(const std::filesystem::path& which) {
    std::string failure;
    const int first = FirstFreeNumber(which);
    for (int n = first; n < first + MAX_PROBES; ++n) {
        std::filesystem::path candidate = which;
        candidate += CORRUPT_SUFFIX + std::to_string(n);
        // Rename replaces its target, so a taken name must be skipped here or an earlier kept file
        // would be lost.
        if (files.Exists(candidate)) continue;
        Status moved = files.Rename(which, candidate);
        if (moved) {
            Log::Warning("{0}: kept the unreadable file {1} as {2}", label, which.string(),
                         candidate.string());
            return candidate;
        }
        failure = moved.Error();
        break;
    }
    if (failure.empty()) failure = "no free name to keep it under";
    BlockSaves("cannot keep the unreadable file " + which.string() + " aside (" + failure + ")");
    return {};
}

// The reason must not be empty, because SavesBlocked tests the text itself.
void GuardedFile::BlockSaves(std::string reason) {
    Log::Error("{0}: {1}; nothing is saved this session", label, reason);
    blockReason = std::move(reason);
}

Status GuardedFile::Save(std::string_view bytes) {
    if (SavesBlocked()) return Status::Failure("saving is off: " + blockReason);
    if (Status ready = folder.Ensure(); !ready) return ready;
    // An empty path tells Replace to keep no old copy.
    return files.Replace(path, bytes, keepPrevious ? previousPath : std::filesystem::path());
}

}  // namespace engine
