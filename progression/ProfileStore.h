#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/GuardedFile.h"
#include "engine/platform/Result.h"
#include "progression/ProfileData.h"
#include "progression/ProfileSerializer.h"

namespace engine {
class DataFolder;
class FileSystem;
}  // namespace engine

namespace hexfall {

/// Owns the profile record and its save file "data.bin" in the data folder, and applies the
/// profile's own session rules. Saving encodes the whole record with a checksum and replaces
/// the file atomically, keeping the replaced save as "data.bin.prev", so a crash or a full disk
/// leaves a good profile behind. A file proven damaged (its content, its kind or its size) is
/// renamed aside ("data.bin.corrupt-<n>", never reusing a name) and the previous save is loaded
/// in its place, or a default profile when there is none; a file that could not be read for any
/// other reason stays where it is and nothing is saved over it. Each step is logged, and the load
/// leaves a short notice for the player. The Profile component wraps this class.
class ProfileStore {
public:
    static constexpr const char* FILE_DATA = "data.bin";
    /// Prefix of the names unreadable save files are kept under, followed by a number.
    static constexpr const char* CORRUPT_SUFFIX = engine::GuardedFile::CORRUPT_SUFFIX;
    /// No real profile comes near this; a larger file is refused before it is read.
    static constexpr std::size_t MAX_FILE_BYTES = std::size_t{1} << 20;

    enum class LoadOutcome {
        LOADED,       ///< the file was read
        NEW_PROFILE,  ///< there was no file: a default profile, written by the first save
        RECOVERED,    ///< the file could not be read: kept aside, the previous save loaded
        FAILED,       ///< neither the file nor a previous save could be read: a default profile
    };

    struct LoadResult {
        LoadOutcome outcome = LoadOutcome::NEW_PROFILE;
        std::string error;             ///< why the file could not be read
        std::filesystem::path keptAs;  ///< where the unreadable file went; empty if it stayed
        /// One or two sentences for the player about what happened; empty when nothing did.
        std::string notice;
    };

    /// `files` and `folder` must outlive the store.
    ProfileStore(engine::FileSystem& files, engine::DataFolder& folder,
                 ProfileSerializer serializer = ProfileSerializer());

    /// A store loaded from `folder` (see Load), or none when even that much memory is missing;
    /// `result` says how it went either way. Without a store nothing is ever saved.
    static std::unique_ptr<ProfileStore> Open(engine::FileSystem& files, engine::DataFolder& folder,
                                              LoadResult& result);

    /// Replaces `data` with the saved profile, the previous save when the file is damaged, or a
    /// default one. Removes what an interrupted save left behind. A read that fails for any
    /// other reason (permissions, a failed allocation) leaves both files as they are and turns
    /// saving off for the session.
    LoadResult Load();
    /// Writes the whole of `data`. On failure the file keeps its previous content and the
    /// reason is logged as "Failed to serialize. Reason: ...". Refused, after a load, while an
    /// unreadable file could not be kept aside.
    engine::Status Save();

    const std::filesystem::path& FullPath() const { return file.Path(); }
    const std::filesystem::path& PreviousPath() const { return file.PreviousPath(); }
    bool SavesBlocked() const { return file.SavesBlocked(); }

    bool ReachedHighScore() const { return reachedHighScore; }
    void ResetReachedHighScore() { reachedHighScore = false; }

    /// A falling bubble was collected: counts it, logs the total and saves.
    engine::Status BubbleCollected();
    /// End of a turn: raises the best score when `wavesCount` strictly beats it (then marks the
    /// new record), and saves in every case. Returns whether the best score grew, so the caller
    /// submits it to the leaderboard.
    bool EndOfTurn(std::int32_t wavesCount);
    /// Replaces the record with a default one and saves it.
    engine::Status CleanProfile();

    /// The record; every writer changes it in place and then calls Save().
    ProfileData data;

private:
    /// Decodes one read of the file or its previous copy; the reason when it cannot be used.
    std::string Decode(const engine::BoundedRead& read, ProfileData& out) const;
    void LoadFiles(LoadResult& result);
    /// Falls back on `previous`, the read of the previous save, after the file failed.
    void LoadPrevious(const engine::BoundedRead& previous, LoadResult& result);
    /// `which` could not be read for a reason other than its content: a default profile, and
    /// no save over either file.
    void KeepFilesUnread(const std::filesystem::path& which, std::string_view reason,
                         LoadResult& result);

    engine::GuardedFile file;
    ProfileSerializer serializer;
    std::vector<std::uint8_t> buffer;  // reused by every save
    bool reachedHighScore = false;
};

}  // namespace hexfall
