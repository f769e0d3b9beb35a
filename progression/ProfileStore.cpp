#include "progression/ProfileStore.h"

#include <exception>
#include <span>
#include <string_view>
#include <utility>

#include "engine/log/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileSystem.h"
#include "progression/nrbf/FormatError.h"

namespace hexfall {

namespace {

// Far more unreadable files than a player will ever have; it only bounds the search.
constexpr int MAX_KEPT_FILES = 10000;

void LogSerializeFailure(std::string_view reason) {
    engine::Log::Error("Failed to serialize. Reason: {0}", reason);
}

}  // namespace

ProfileStore::ProfileStore(engine::FileSystem& files, engine::DataFolder& folder,
                           ProfileSerializer serializer)
    : files(files),
      folder(folder),
      serializer(std::move(serializer)),
      fullPath(folder.Root() / FILE_DATA) {}

ProfileStore::LoadResult ProfileStore::Load() {
    data = ProfileData();
    LoadResult result;
    if (files.DiscardInterruptedWrite(fullPath)) {
        engine::Log::Warning("profile: removed the unfinished save {0}",
                             engine::FileSystem::TemporaryPathFor(fullPath).string());
    }
    if (!files.Exists(fullPath)) return result;

    engine::Result<std::string> read = files.ReadFile(fullPath);
    if (read) {
        const std::string& bytes = read.Value();
        try {
            data = serializer.Deserialize(std::span<const std::uint8_t>(
                reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
            result.outcome = LoadOutcome::LOADED;
            return result;
        } catch (const nrbf::FormatError& error) {
            LogSerializeFailure(error.what());
            result.error = error.what();
        } catch (const NotAProfileError& error) {
            engine::Log::Error("profile: {0}", error.what());
            result.error = error.what();
        }
    } else {
        engine::Log::Error("profile: {0}", read.Error());
        result.error = read.Error();
    }

    data = ProfileData();
    result.outcome = LoadOutcome::FAILED;
    result.keptAs = KeepAside();
    if (!result.keptAs.empty()) {
        engine::Log::Warning("profile: kept the unreadable save as {0}; starting a new profile",
                             result.keptAs.string());
    } else {
        engine::Log::Warning("profile: starting a new profile; the unreadable save stays at {0}",
                             fullPath.string());
    }
    return result;
}

std::filesystem::path ProfileStore::KeepAside() {
    for (int n = 1; n <= MAX_KEPT_FILES; ++n) {
        std::filesystem::path candidate = fullPath;
        candidate += CORRUPT_SUFFIX + std::to_string(n);
        if (files.Exists(candidate)) continue;
        engine::Status moved = files.Rename(fullPath, candidate);
        if (moved) return candidate;
        engine::Log::Error("profile: cannot keep the unreadable save aside: {0}", moved.Error());
        return {};
    }
    engine::Log::Error("profile: cannot keep the unreadable save aside: {0} names are taken",
                       MAX_KEPT_FILES);
    return {};
}

engine::Status ProfileStore::Save() {
    try {
        serializer.Serialize(data, buffer);
    } catch (const nrbf::FormatError& error) {
        LogSerializeFailure(error.what());
        return engine::Status::Failure(error.what());
    }
    engine::Status status = folder.Ensure();
    if (status) {
        status = files.WriteAtomic(
            fullPath,
            std::string_view(reinterpret_cast<const char*>(buffer.data()), buffer.size()));
    }
    if (!status) LogSerializeFailure(status.Error());
    return status;
}

engine::Status ProfileStore::BubbleCollected() {
    ++data.bubblesCollected;
    engine::Log::Debug("bubbles collected {0}", data.bubblesCollected);
    return Save();
}

bool ProfileStore::EndOfTurn(std::int32_t wavesCount) {
    const bool grew = data.RaiseHighScore(wavesCount);
    if (grew) reachedHighScore = true;
    Save();
    return grew;
}

engine::Status ProfileStore::CleanProfile() {
    data = ProfileData();
    return Save();
}

}  // namespace hexfall
