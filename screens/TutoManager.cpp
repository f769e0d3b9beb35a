/*
 * Turns game and grid events into hint panels, mostly through cancellable delays. A retry
 * schedules the start hint, and once that fires the manager listens for a new colour, which swaps
 * it for the colour hint. A wrong-colour hit only raises a flag; the end of the turn then
 * schedules its hint. Game over and going home cancel what is pending and hide what is shown.
 */
#include "screens/TutoManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "framework/timing/Delayable.h"
#include "gameplay/BubbleGrid.h"
#include "gameplay/GameManager.h"
#include "gameplay/Profile.h"
#include "screens/TutoUI.h"

namespace hexfall {

// Start subscribes to these objects, so they must be set before it runs; one left null is skipped
// there.
void TutoManager::DeclareDependencies(Vellum::IOC::SlotList<TutoManager>& slots) {
    slots.Property(&TutoManager::SetGameManager);
    slots.Property(&TutoManager::SetBubbleGrid);
    slots.Property(&TutoManager::SetProfile);
}

void TutoManager::Start() {
    if (gameManager) {
        subscriptions.emplace_back(gameManager->OnRetry.Subscribe([this] { OnRetry(); }));
        // Every game over, not only the first of the run, hides the hints and cancels a
        // pending one.
        subscriptions.emplace_back(
            gameManager->OnGameOver.Subscribe([this] { OnGameOverOrHome(); }));
        subscriptions.emplace_back(
            gameManager->OnGoToHome.Subscribe([this] { OnGameOverOrHome(); }));
        subscriptions.emplace_back(gameManager->OnEndOfTurn.Subscribe([this] { OnEndOfTurn(); }));
    }
    if (bubbleGrid)
        subscriptions.emplace_back(
            bubbleGrid->OnBubbleHit.Subscribe([this](bool same) { OnBubbleHit(same); }));
    HideAll();
}

void TutoManager::OnDestroy() {
    subscriptions.clear();
    onNewColorAdded.Unsubscribe();
}

void TutoManager::After(float seconds, std::function<void()> action, const char* what) {
    // Drops handles whose helper is already gone, so the list does not grow from game to game.
    std::erase_if(pending, [](const auto& h) { return !h.Get(); });
    Vellum::Delayable& helper =
        Vellum::Delayable::StartWithDelay(GetGameObject(), seconds, std::move(action), what);
    pending.emplace_back(&helper);
}

void TutoManager::CancelPending() {
    for (auto& handle : pending) {
        // A helper may have ended before this call, and its handle then gives null.
        if (Vellum::Delayable* helper = handle.Get()) {
            helper->ClearDelay();
            GetScene().Destroy(*helper);
        }
    }
    pending.clear();
}

void TutoManager::OnRetry() {
    // A kept run taken up again goes on past its first waves: it is no game's beginning, and
    // its player has played those waves already.
    firstColorAdded = !gameManager || gameManager->WavesCount() <= 1;
    // A run taken up at wave 5 stops here with the flag false, so it gets neither the start hint
    // nor the colour hint.
    if (!firstColorAdded) return;
    After(
        START_DELAY,
        [this] {
            if (!gameManager || gameManager->State() == GameManager::STATE::HOME) return;
            if (startTuto) startTuto->Launch();
            // Listening begins only when the delay ends, so colours added during the first 2.5 s
            // do not count as the new one.
            if (bubbleGrid)
                onNewColorAdded = bubbleGrid->OnNewColorAdded.Subscribe(
                    [this](engine::Color) { OnNewColorAdded(); });
        },
        "start tuto");
}

void TutoManager::OnNewColorAdded() {
    // The subscription lasts until game over or home; this flag is what limits the hint to the
    // first new colour.
    if (!firstColorAdded) return;
    firstColorAdded = false;
    if (startTuto) startTuto->Hide();
    if (colorMatchingTuto) colorMatchingTuto->Launch();
}

void TutoManager::OnBubbleHit(bool bySameColor) {
    if (!profile || profile->Data().tutoData.notMatchingColorTutoProc || bySameColor) return;
    // With the default of 10, a wrong hit at wave 9 leaves the profile unmarked, so a later one
    // can still bring the hint; at wave 10 it counts. Marking the profile at once makes further
    // wrong hits return at the test above.
    if (!gameManager || gameManager->WavesCount() < notMatchingColorWaveCount) return;
    hitWrongColor = true;
    profile->Data().tutoData.notMatchingColorTutoProc = true;
    profile->Save();
}

void TutoManager::OnEndOfTurn() {
    if (!hitWrongColor) return;
    // Cleared before scheduling, so later turns do not repeat the hint.
    hitWrongColor = false;
    After(
        WRONG_COLOR_DELAY,
        [this] {
            if (startTuto) startTuto->Hide();
            if (colorMatchingTuto) colorMatchingTuto->Hide();
            if (gameManager && gameManager->State() != GameManager::STATE::GAMEOVER &&
                notMatchingColorTuto)
                notMatchingColorTuto->Launch();
        },
        "wrong colour tuto");
}

void TutoManager::OnGameOverOrHome() {
    CancelPending();
    HideAll();
    onNewColorAdded.Unsubscribe();
}

void TutoManager::HideAll() {
    for (TutoUI* panel : {startTuto, colorMatchingTuto, notMatchingColorTuto})
        if (panel) panel->Hide();
}

}  // namespace hexfall
