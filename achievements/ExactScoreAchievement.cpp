/*
 * Achieves when a finished game's waves count equals the target, while the counter it shows is the
 * profile's high score; the labels therefore name the target on its own instead of a fraction.
 */
#include "achievements/ExactScoreAchievement.h"

#include <fmt/format.h>

#include "gameplay/GameManager.h"
#include "gameplay/Profile.h"

namespace hexfall {

void ExactScoreAchievement::DeclareDependencies(
    Vellum::IOC::SlotList<ExactScoreAchievement>& slots) {
    (void)slots;
}

int ExactScoreAchievement::CurrentScore() const {
    return profile ? profile->Data().highScore : 0;
}

std::string ExactScoreAchievement::ProgressLabel() const {
    return fmt::format("wave {0} exactly \u00b7 best {1}", targetScore, CurrentScore());
}

std::string ExactScoreAchievement::ShortProgressLabel() const {
    return fmt::format("exactly {0}", targetScore);
}

void ExactScoreAchievement::Register() {
    Achievement::Register();
    instantDisplay = false;
    if (gameManager)
        subscription =
            gameManager->OnGameOverEnded.Subscribe([this] { GameManagerOnGameOverEnded(); });
}

void ExactScoreAchievement::GameManagerOnGameOverEnded() {
    UpdateProgress();
    // Tests the game just ended, not CurrentScore: with a target of 20, a game ending at 28 does
    // not count, and one ending at 20 does even if the best is 28.
    if (gameManager && gameManager->WavesCount() == targetScore) Achieve();
}

}  // namespace hexfall
