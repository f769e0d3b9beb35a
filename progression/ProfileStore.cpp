/*
 * Loads, holds and saves the player's profile, and decides what happens when a save cannot be
 * read. Load tries the current file, then the previous copy, then falls back on defaults, and
 * reports the path taken in its result. Saves go through one guarded file, whose blocked state is
 * set during loading and checked before each write. Game events change the record in memory first
 * and then save all of it, so a failed save loses nothing that a later successful one would not
 * write.
 */
#include "progression/ProfileStore.h"

#include <exception>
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
constexpr const char* NOTICE_NOT_SAVING =
    "Your save could not be read. Progress will not be saved this session.";

}  // namespace

ProfileStore::ProfileStore(engine::FileSystem& files, engine::DataFolder& folder,
                           ProfileSerializer serializer)
    : file(files, folder, FILE_DATA, "profile", MAX_FILE_BYTES, true),
      serializer(std::move(serializer)) {}

std::string ProfileStore::Decode(const engine::BoundedRead& read, ProfileData& out) const {
    // An empty return means success. Read failures such as an oversized file leave here with their
    // own reason and are then handled like damaged content.
    if (!read) return read.error;
    // Whatever goes wrong (a format error, another root, a failed allocation), the file is
    // reported as unreadable and kept, never lost by the next save.
    try {
        out = serializer.Deserialize(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(read.bytes.data()), read.bytes.size()));
        return {};
    } catch (const std::exception& error) {
        // An exception without text must not return an empty string, since the caller would take
        // that for a successful load.
        return error.what()[0] ? error.what() : "unknown error";
    } catch (...) {
        return "unknown error";
    }
}

ProfileStore::LoadResult ProfileStore::Load() {
    // Starts from defaults, so a load that finds nothing leaves no trace of the record held
    // before.
    data = ProfileData();
    LoadResult result;
    file.DiscardInterruptedWrite();

    engine::BoundedRead read = file.Read();
    if (read.failure == engine::ReadFailure::MISSING) {
        // A save cut off between its two renames, or a file removed by hand.
        engine::BoundedRead previous = file.ReadPrevious();
        // On a first start both files are missing, and the result keeps NEW_PROFILE with no error
        // or notice. If a previous copy exists in any state, it is tried.
        if (previous.failure != engine::ReadFailure::MISSING) LoadPrevious(previous, result);
        return result;
    }
    if (read.failure == engine::ReadFailure::DENIED) {
        LogLoadFailure(file.Path(), read.error);
        result.outcome = LoadOutcome::FAILED;
        result.error = read.error;
        result.notice = NOTICE_NOT_SAVING;
        // The previous save is not tried in this case: the session runs on default values, and
        // blocking saves keeps them from replacing a file that may still be good.
        file.BlockSaves("the save " + file.Path().string() + " may not be read; it stays as it is");
        return result;
    }
    result.error = Decode(read, data);
    if (result.error.empty()) {
        result.outcome = LoadOutcome::LOADED;
        return result;
    }
    LogLoadFailure(file.Path(), result.error);
    data = ProfileData();
    // Must come before LoadPrevious, which chooses the notice by whether saves are blocked, and
    // that depends on whether this file could be moved aside.
    result.keptAs = file.KeepAside(file.Path());
    LoadPrevious(file.ReadPrevious(), result);
    return result;
}

void ProfileStore::LoadPrevious(const engine::BoundedRead& previous, LoadResult& result) {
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
        // A previous save that does not exist is no load failure, so it is neither logged as one
        // nor moved aside.
        if (previous.failure != engine::ReadFailure::MISSING) {
            LogLoadFailure(file.PreviousPath(), error);
            // A previous copy that may not be read is left alone (saves are refused then).
            if (previous.failure == engine::ReadFailure::DENIED) {
                file.BlockSaves("the previous save " + file.PreviousPath().string() +
                                " may not be read; it stays as it is");
            } else {
                file.KeepAside(file.PreviousPath());
            }
        }
        engine::Log::Warning("profile: starting a new profile");
    }
    // The current file's reason takes precedence; the previous copy's is used only when the
    // current file was missing.
    if (result.error.empty()) result.error = error;
    // Blocked saves are tested first, so a player whose previous save was restored is still told
    // when progress will not be kept.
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
    // The count stays raised even if the save fails, so the next successful save includes it.
    ++data.bubblesCollected;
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
