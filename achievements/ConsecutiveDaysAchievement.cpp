/*
 * Compares the profile's count of consecutive days with the target whenever the game manager
 * announces an update.
 */
#include "achievements/ConsecutiveDaysAchievement.h"

#include "gameplay/GameManager.h"
#include "gameplay/Profile.h"

namespace hexfall {

void ConsecutiveDaysAchievement::DeclareDependencies(
    Vellum::IOC::SlotList<ConsecutiveDaysAchievement>& slots) {
    (void)slots;
}

int ConsecutiveDaysAchievement::CurrentScore() const {
    return profile ? profile->Data().consecutiveDaysPlayed : 0;
}

void ConsecutiveDaysAchievement::Register() {
    Achievement::Register();
    instantDisplay = true;
    if (gameManager)
        subscription = gameManager->OnConsecutiveDaysUpdated.Subscribe(
            [this] { GameManagerOnConsecutiveDaysUpdated(); });
}

void ConsecutiveDaysAchievement::GameManagerOnConsecutiveDaysUpdated() {
    UpdateProgress();
    // A count of 8 also meets a target of 7. A later drop takes nothing back, since Achieve sets
    // the flag and nothing here clears it.
    if (CurrentScore() >= targetScore) Achieve();
}

}  // namespace hexfall
