#pragma once
// The player's saved progress. Members keep the names and declaration order of the save file's
// record, which is also the order in which they are written.

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "progression/SkinState.h"

namespace hexfall {

/// Tutorial flags of the profile.
struct TutoData {
    /// The hint about hitting a bubble of another colour has been shown once.
    bool notMatchingColorTutoProc = false;

    bool operator==(const TutoData&) const = default;
};

/// Notification flags, kept in the file for compatibility; nothing in the game reads them.
struct NotifData {
    bool firstNotifDisplayed = false;

    bool operator==(const NotifData&) const = default;
};

/// The profile record. Writers change it in place and then ask the profile store to save it.
/// Collections are never null here: a null collection or nested record read from a file comes
/// back empty.
struct ProfileData {
    /// `lastDate` when no day has been recorded yet.
    static constexpr std::int64_t NO_DATE = std::numeric_limits<std::int64_t>::max();

    std::int32_t highScore = 0;
    std::int32_t gamePlayed = 0;
    std::int32_t bubblesCollected = 0;
    std::map<std::int32_t, SKIN_STATE> ballStates;  ///< by ball id; absent ids are LOCKED
    std::int32_t themeId = 0;
    std::int32_t ballId = 0;
    std::map<std::int32_t, SKIN_STATE> themeStates;  ///< by theme id; absent ids are LOCKED
    std::vector<std::int32_t> achievedIds;           ///< in the order achieved, no duplicate
    bool hideCLUF = false;
    bool hideRate = false;
    std::int32_t rateLater = 0;
    /// Last day played, as a 64-bit binary date (100 ns ticks since 1 January of year 1, kind
    /// in the two top bits).
    std::int64_t lastDate = NO_DATE;
    std::int32_t consecutiveDaysPlayed = 1;
    TutoData tutoData;
    /// Rewarded videos watched per achievement, keyed "<ad location>_<achievement asset name>".
    std::map<std::string, std::int32_t> watchedIvs;
    bool soundActive = true;
    NotifData notifData;

    /// Appends `id` unless the list already holds it.
    void AddAchievementId(std::int32_t id);
    bool HasAchievementId(std::int32_t id) const;
    int GetNewThemesCount() const;
    int GetNewBallsCount() const;
    /// Themes and balls in state NEW together; the home screen shows its badge while above 0.
    int GetNewSkinsCount() const;
    SKIN_STATE GetThemeState(std::int32_t themeId) const;
    SKIN_STATE GetBallState(std::int32_t ballId) const;
    /// Raises `highScore` to `wavesCount` only when it is strictly greater; returns whether it
    /// grew (the caller then marks the new record and submits it).
    bool RaiseHighScore(std::int32_t wavesCount);

    /// Adds one to a counter of the record (games played, bubbles collected, ...), stopping at
    /// the largest value the save can hold rather than wrapping to a negative one.
    static void CountOne(std::int32_t& counter);

    bool operator==(const ProfileData&) const = default;
};

}  // namespace hexfall
