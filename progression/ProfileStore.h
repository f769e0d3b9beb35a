#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/Result.h"
#include "progression/ProfileData.h"
#include "progression/ProfileSerializer.h"

namespace engine {
class DataFolder;
class FileSystem;
}  // namespace engine

namespace hexfall {

/// Owns the profile record and its save file "data.bin" in the data folder, and applies the
/// profile's own session rules. Saving encodes the whole record and replaces the file
/// atomically, so a crash or a full disk leaves the previous profile intact. A file that cannot
/// be loaded is renamed aside ("data.bin.corrupt-<n>", never reusing a name) and the game goes on
/// with a default profile; both steps are logged. The Profile component wraps this class.
class ProfileStore {
public:
    static constexpr const char* FILE_DATA = "data.bin";
    /// Prefix of the names unreadable save files are kept under, followed by a number.
    static constexpr const char* CORRUPT_SUFFIX = ".corrupt-";

    enum class LoadOutcome {
        LOADED,       ///< the file was read
        NEW_PROFILE,  ///< there was no file: a default profile, written by the first save
        FAILED,       ///< the file could not be read: a default profile, the file kept aside
    };

    struct LoadResult {
        LoadOutcome outcome = LoadOutcome::NEW_PROFILE;
        std::string error;             ///< why a FAILED load failed
        std::filesystem::path keptAs;  ///< where the unreadable file went; empty if it stayed
    };

    /// `files` and `folder` must outlive the store.
    ProfileStore(engine::FileSystem& files, engine::DataFolder& folder,
                 ProfileSerializer serializer = ProfileSerializer());

    /// Replaces `data` with the saved profile, or with a default one when there is none or it
    /// cannot be read. Removes what an interrupted save left behind.
    LoadResult Load();
    /// Writes the whole of `data`. On failure the file keeps its previous content and the
    /// reason is logged as "Failed to serialize. Reason: ...".
    engine::Status Save();

    const std::filesystem::path& FullPath() const { return fullPath; }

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
    std::filesystem::path KeepAside();

    engine::FileSystem& files;
    engine::DataFolder& folder;
    ProfileSerializer serializer;
    std::filesystem::path fullPath;
    std::vector<std::uint8_t> buffer;  // reused by every save
    bool reachedHighScore = false;
};

}  // namespace hexfall
