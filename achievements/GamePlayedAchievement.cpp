/*
 * Compares the profile's number of games played with the target each time a game-over sequence
 * ends.
 */
#include "achievements/GamePlayedAchievement.h"

#include "gameplay/GameManager.h"
#include "gameplay/Profile.h"

namespace hexfall {

void GamePlayedAchievement::DeclareDependencies(
    Vellum::IOC::SlotList<GamePlayedAchievement>& slots) {
    (void)slots;
}

int GamePlayedAchievement::CurrentScore() const {
    return profile ? profile->Data().gamePlayed : 0;
}

void GamePlayedAchievement::Register() {
    Achievement::Register();
    instantDisplay = false;
    if (gameManager)
        subscription =
            gameManager->OnGameOverEnded.Subscribe([this] { GameManagerOnGameOverEnded(); });
}

void GamePlayedAchievement::GameManagerOnGameOverEnded() {
    UpdateProgress();
    // A count already past the target, such as 12 against 10, still achieves at the next game
    // over.
    if (CurrentScore() >= targetScore) Achieve();
}

}  // namespace hexfall
