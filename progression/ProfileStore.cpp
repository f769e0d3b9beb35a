#include "progression/ProfileStore.h"

#include <exception>
#include <memory>
#include <span>
#include <string_view>
#include <utility>

#include "engine/log/Log.h"
#include "engine/log/PrintableText.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileSystem.h"
#include "progression/nrbf/FormatError.h"

namespace hexfall {

namespace {

void LogSerializeFailure(std::string_view reason) {
    engine::Log::Error("Failed to serialize. Reason: {0}", reason);
}

void LogLoadFailure(const std::filesystem::path& path, std::string_view reason) {
    // The reason may quote the file's own bytes (a class name, say).
    engine::Log::Error("Failed to load. Reason: {0}: {1}", path.string(),
                       engine::PrintableText(reason, 300));
}

constexpr const char* NOTICE_RECOVERED =
    "Your save was damaged. Your previous save has been restored.";
constexpr const char* NOTICE_NEW_PROFILE =
    "Your save was damaged and has been kept aside. A new profile was started.";
constexpr const char* NOTICE_LINKED =
    "Your save is a link to another file, which the game does not follow. Progress will not "
    "be saved this session.";
constexpr const char* NOTICE_NOT_SAVING =
    "Your save could not be read. Progress will not be saved this session.";

}  // namespace

ProfileStore::ProfileStore(engine::FileSystem& files, engine::DataFolder& folder,
                           ProfileSerializer serializer)
    : file(files, folder, FILE_DATA, "profile", MAX_FILE_BYTES, true),
      serializer(std::move(serializer)) {}

std::unique_ptr<ProfileStore> ProfileStore::Open(engine::FileSystem& files,
                                                 engine::DataFolder& folder, LoadResult& result) {
    std::unique_ptr<ProfileStore> store;
    try {
        store = std::make_unique<ProfileStore>(files, folder);
    } catch (const std::exception& error) {
        // Without a store nothing is ever written, so both files stay as they are.
        LogLoadFailure(folder.Root() / FILE_DATA, error.what());
        result = LoadResult();
        result.outcome = LoadOutcome::FAILED;
        result.error = error.what();
        result.notice = NOTICE_NOT_SAVING;
        return nullptr;
    }
    result = store->Load();
    return store;
}

namespace {

/// A read that failed for a reason of its own content (so the file may be kept aside), rather
/// than of the moment (permissions, the system's resources).
bool ProvesDamage(engine::ReadFailure failure) {
    return failure == engine::ReadFailure::NOT_A_FILE || failure == engine::ReadFailure::TOO_LARGE;
}

}  // namespace

std::string ProfileStore::Decode(const engine::BoundedRead& read, ProfileData& out) const {
    if (!read) return read.error;
    // Only the format's own errors prove the file damaged; anything else (a failed allocation)
    // says nothing about the file and reaches Load, which keeps both files as they are.
    try {
        out = serializer.Deserialize(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(read.bytes.data()), read.bytes.size()));
        return {};
    } catch (const nrbf::FormatError& error) {
        return error.what()[0] ? error.what() : "unknown format error";
    } catch (const NotAProfileError& error) {
        return error.what()[0] ? error.what() : "not a profile";
    }
}

ProfileStore::LoadResult ProfileStore::Load() {
    LoadResult result;
    try {
        LoadFiles(result);
    } catch (const std::exception& error) {
        KeepFilesUnread(file.Path(), error.what(), result);
    } catch (...) {
        KeepFilesUnread(file.Path(), "unknown error", result);
    }
    return result;
}

void ProfileStore::KeepFilesUnread(const std::filesystem::path& which, std::string_view reason,
                                   LoadResult& result) {
    data = ProfileData();
    LogLoadFailure(which, reason);
    result.outcome = LoadOutcome::FAILED;
    result.error = std::string(reason);
    result.notice = NOTICE_NOT_SAVING;
    file.BlockSaves("the save " + which.string() + " could not be read; it stays as it is");
}

void ProfileStore::LoadFiles(LoadResult& result) {
    data = ProfileData();
    file.DiscardInterruptedWrite();
    // A save replaced by a rename would cut the link and leave its target stale, so a linked
    // save (or copy) is neither read nor written: the player puts the file itself back.
    for (const std::filesystem::path& which : {file.Path(), file.PreviousPath()}) {
        if (!file.IsLink(which)) continue;
        KeepFilesUnread(which, "it is a symbolic link, which the game does not follow", result);
        result.notice = NOTICE_LINKED;
        return;
    }

    engine::BoundedRead read = file.Read();
    if (read.failure == engine::ReadFailure::MISSING) {
        // A save cut off between its two renames, or a file removed by hand.
        engine::BoundedRead previous = file.ReadPrevious();
        if (previous.failure != engine::ReadFailure::MISSING) LoadPrevious(previous, result);
        return;
    }
    if (!read && !ProvesDamage(read.failure)) {
        KeepFilesUnread(file.Path(), read.error, result);
        return;
    }
    result.error = Decode(read, data);
    if (result.error.empty()) {
        result.outcome = LoadOutcome::LOADED;
        return;
    }
    LogLoadFailure(file.Path(), result.error);
    data = ProfileData();
    result.keptAs = file.KeepAside(file.Path());
    LoadPrevious(file.ReadPrevious(), result);
}

void ProfileStore::LoadPrevious(const engine::BoundedRead& previous, LoadResult& result) {
    if (!previous && previous.failure != engine::ReadFailure::MISSING &&
        !ProvesDamage(previous.failure)) {
        // The previous save may be good: nothing is written over it this session.
        KeepFilesUnread(file.PreviousPath(), previous.error, result);
        return;
    }
    std::string error = previous.failure == engine::ReadFailure::MISSING
                            ? std::string("there is no previous save")
                            : Decode(previous, data);
    if (error.empty()) {
        result.outcome = LoadOutcome::RECOVERED;
        engine::Log::Warning("profile: restored the previous save {0}",
                             file.PreviousPath().string());
    } else {
        data = ProfileData();
        result.outcome = LoadOutcome::FAILED;
        if (previous.failure != engine::ReadFailure::MISSING) {
            LogLoadFailure(file.PreviousPath(), error);
            file.KeepAside(file.PreviousPath());
        }
        engine::Log::Warning("profile: starting a new profile");
    }
    if (result.error.empty()) result.error = error;
    result.notice = file.SavesBlocked()                        ? NOTICE_NOT_SAVING
                    : result.outcome == LoadOutcome::RECOVERED ? NOTICE_RECOVERED
                                                               : NOTICE_NEW_PROFILE;
}

engine::Status ProfileStore::Save() {
    // Said once, at the load that turned saving off, not at every collected bubble.
    if (file.SavesBlocked()) return engine::Status::Failure("saving is off: " + file.BlockReason());
    try {
        // The whole record is encoded in memory before the file is touched, so an encoding error
        // leaves the save as it was.
        serializer.Serialize(data, buffer);
    } catch (const nrbf::FormatError& error) {
        LogSerializeFailure(error.what());
        return engine::Status::Failure(error.what());
    }
    engine::Status status =
        file.Save(std::string_view(reinterpret_cast<const char*>(buffer.data()), buffer.size()));
    if (!status) LogSerializeFailure(status.Error());
    return status;
}

engine::Status ProfileStore::BubbleCollected() {
    ProfileData::CountOne(data.bubblesCollected);
    engine::Log::Debug("bubbles collected {0}", data.bubblesCollected);
    return Save();
}

bool ProfileStore::EndOfTurn(std::int32_t wavesCount) {
    const bool grew = data.RaiseHighScore(wavesCount);
    // Set but never cleared here: a later turn without a record leaves the mark until
    // ResetReachedHighScore is called.
    if (grew) reachedHighScore = true;
    // The save's status is not passed on; the return value speaks only of the score.
    Save();
    return grew;
}

engine::Status ProfileStore::CleanProfile() {
    // The record in memory is reset even when saving is refused, while the new-record mark lives
    // outside it and keeps its value.
    data = ProfileData();
    return Save();
}

}  // namespace hexfall
