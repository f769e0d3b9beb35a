#pragma once
// What the local game-services stand-in remembers between runs: for each leaderboard the best
// score of each player who reported to it (a leaderboard ranks players, not attempts), and for each
// achievement its progress (unlocked at 100 %), and the local board of the daily challenge: per
// date the wave of the first finished attempt and the practice games after it. It lives in one JSON
// file, "game_services.json" in the data folder, rewritten whole and atomically after each change.
// The file carries a checksum and every save keeps the one it replaces as
// "game_services.json.prev". A damaged file is reported, kept aside under a new name
// ("game_services.json.corrupt-<n>") and replaced by the previous copy, or a fresh store; one
// that could not be read at all stays as it is and is not saved over.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/GuardedFile.h"
#include "engine/platform/Result.h"

namespace engine {
class DataFolder;
class FileSystem;
}  // namespace engine

namespace hexfall {

class GameServicesStore {
public:
    static constexpr const char* FILE_NAME = "game_services.json";
    /// Followed by a number in the names unreadable files are kept under.
    static constexpr const char* CORRUPT_SUFFIX = engine::GuardedFile::CORRUPT_SUFFIX;
    /// Far above ten scores per leaderboard and a few dozen achievements.
    static constexpr std::size_t MAX_FILE_BYTES = std::size_t{1} << 20;
    /// Players kept per leaderboard.
    static constexpr std::size_t MAX_SCORES = 10;
    /// The one player of this device, who makes every report of the stand-in.
    static constexpr const char* LOCAL_PLAYER = "local";
    /// Progress, in percent, at which an achievement is unlocked.
    static constexpr double COMPLETE = 100.0;

    enum class LoadOutcome {
        LOADED,     ///< the file was read
        NEW_STORE,  ///< there was no file yet
        REPLACED,   ///< the file was unreadable: kept aside (when possible) and started afresh
        RESTORED,   ///< the file was damaged: kept aside, and the previous copy loaded
    };
    struct LoadResult {
        LoadOutcome outcome = LoadOutcome::NEW_STORE;
        std::string error;             ///< why the file was unreadable
        std::filesystem::path keptAs;  ///< where it went; empty when it could not be moved
    };

    struct AchievementState {
        double progress = 0.0;  ///< percent, 0 to 100
        bool unlocked = false;
    };

    /// `files` and `folder` must outlive the store.
    GameServicesStore(engine::FileSystem& files, engine::DataFolder& folder);

    LoadResult Load();
    engine::Status Save();

    /// Keeps `score` as the player's entry when it beats the player's best; the board keeps the
    /// MAX_SCORES best players.
    void AddScore(const std::string& leaderboardId, const std::string& player, std::int64_t score);
    /// One best per player, best first; empty for a leaderboard without scores.
    std::vector<std::int64_t> Scores(const std::string& leaderboardId) const;
    /// Raises an achievement's progress (clamped to 0..100; it never goes down) and unlocks it
    /// at 100. A NaN counts as 0.
    void ReportProgress(const std::string& achievementId, double percent);
    /// Progress 0 and locked for an achievement never reported.
    AchievementState Achievement(const std::string& achievementId) const;

    /// One date of the daily challenge: the first finished attempt counts, later ones are
    /// practice.
    struct DailyResult {
        std::int64_t wave = 0;
        std::int64_t practiceGames = 0;
        std::int64_t practiceBest = 0;
        bool operator==(const DailyResult&) const = default;
    };
    /// Dates of the daily challenge kept; older ones are dropped first.
    static constexpr std::size_t MAX_DAILIES = 400;
    /// Keeps a finished daily of `date` ("YYYY-MM-DD"): the first one as the day's result, the
    /// others as practice. True when this one counted.
    bool AddDaily(const std::string& date, std::int64_t wave);
    /// Null for a date without a finished daily.
    const DailyResult* Daily(const std::string& date) const;

    /// Everything the file holds.
    struct Content {
        /// Per leaderboard, each player's best.
        std::map<std::string, std::map<std::string, std::int64_t>> leaderboards;
        std::map<std::string, AchievementState> achievements;
        /// By date, "YYYY-MM-DD" (so in date order).
        std::map<std::string, DailyResult> dailies;
    };
    const Content& GetContent() const { return content; }
    /// Puts back an earlier content (a change whose save failed is undone this way).
    void SetContent(Content value) { content = std::move(value); }
    const std::filesystem::path& FullPath() const { return file.Path(); }

    /// The file's text for the current content.
    std::string Serialize() const;
    /// Replaces the content from a file's text; on failure the content is left unchanged and
    /// the error says what is wrong.
    engine::Status Parse(const std::string& text);

private:
    engine::GuardedFile file;
    Content content;
};

}  // namespace hexfall
