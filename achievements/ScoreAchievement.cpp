/*
 * Achieves on the current game's waves count at the end of a turn, while the progress shown is the
 * profile's high score.
 */
#include "achievements/ScoreAchievement.h"

#include "gameplay/GameManager.h"
#include "gameplay/Profile.h"

namespace hexfall {

void ScoreAchievement::DeclareDependencies(Vellum::IOC::SlotList<ScoreAchievement>& slots) {
    (void)slots;
}

int ScoreAchievement::CurrentScore() const {
    return profile ? profile->Data().highScore : 0;
}

void ScoreAchievement::Register() {
    Achievement::Register();
    instantDisplay = true;
    if (gameManager)
        subscription = gameManager->OnEndOfTurn.Subscribe([this] { GameManagerOnEndOfTurn(); });
}

void ScoreAchievement::GameManagerOnEndOfTurn() {
    UpdateProgress();
    // Reads the game's own count, so a stored best of 45 does not hold back a game that reaches a
    // target of 60.
    if (gameManager && gameManager->WavesCount() >= targetScore) Achieve();
}

}  // namespace hexfall
