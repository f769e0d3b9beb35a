/*
 * Compares the profile's bubble count with the target at each collected bubble; without a profile
 * the count reads 0, and without a game manager nothing is subscribed.
 */
#include "achievements/CollectBubblesAchievement.h"

#include "gameplay/GameManager.h"
#include "gameplay/Profile.h"

namespace hexfall {

void CollectBubblesAchievement::DeclareDependencies(
    Vellum::IOC::SlotList<CollectBubblesAchievement>& slots) {
    (void)slots;
}

int CollectBubblesAchievement::CurrentScore() const {
    return profile ? profile->Data().bubblesCollected : 0;
}

void CollectBubblesAchievement::Register() {
    Achievement::Register();
    instantDisplay = true;
    if (gameManager)
        subscription = gameManager->OnBubbleCollected.Subscribe(
            [this](Bubble*) { GameManagerOnBubbleCollected(); });
}

void CollectBubblesAchievement::GameManagerOnBubbleCollected() {
    // Progress is announced first, so its listeners run before those of OnAchieved.
    UpdateProgress();
    if (CurrentScore() >= targetScore) Achieve();
}

}  // namespace hexfall
