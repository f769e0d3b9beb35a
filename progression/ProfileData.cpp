/*
 * Keeps the small rules of the profile record: achievements without duplicates, badge counts over
 * the two skin maps, and counters that stop instead of wrapping. Themes and balls share the same
 * two helpers, so a change to either helper affects both. Nothing here writes the save file.
 */
#include "progression/ProfileData.h"

#include <algorithm>
#include <limits>

namespace hexfall {

namespace {

int CountNew(const std::map<std::int32_t, SKIN_STATE>& states) {
    return static_cast<int>(std::count_if(states.begin(), states.end(), [](const auto& entry) {
        return entry.second == SKIN_STATE::NEW;
    }));
}

SKIN_STATE StateOf(const std::map<std::int32_t, SKIN_STATE>& states, std::int32_t id) {
    // Looking up without inserting means a question about an unknown id leaves the map, and so the
    // saved record, unchanged.
    auto it = states.find(id);
    return it == states.end() ? SKIN_STATE::LOCKED : it->second;
}

}  // namespace

void ProfileData::AddAchievementId(std::int32_t id) {
    if (!HasAchievementId(id)) achievedIds.push_back(id);
}

bool ProfileData::HasAchievementId(std::int32_t id) const {
    return std::find(achievedIds.begin(), achievedIds.end(), id) != achievedIds.end();
}

int ProfileData::GetNewThemesCount() const {
    return CountNew(themeStates);
}

int ProfileData::GetNewBallsCount() const {
    return CountNew(ballStates);
}

int ProfileData::GetNewSkinsCount() const {
    return GetNewThemesCount() + GetNewBallsCount();
}

SKIN_STATE ProfileData::GetThemeState(std::int32_t id) const {
    return StateOf(themeStates, id);
}

SKIN_STATE ProfileData::GetBallState(std::int32_t id) const {
    return StateOf(ballStates, id);
}

bool ProfileData::RaiseHighScore(std::int32_t wavesCount) {
    // With a best of 12, another 12 returns false and 13 is stored.
    if (wavesCount <= highScore) return false;
    highScore = wavesCount;
    return true;
}

void ProfileData::CountOne(std::int32_t& counter) {
    if (counter < std::numeric_limits<std::int32_t>::max()) ++counter;
}

}  // namespace hexfall
