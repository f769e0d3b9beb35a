/*
 * Shows the results after a game over and leads back to the home screen. When the game manager
 * reports that the game over has ended, Results starts two delays at once: one fills in and shows
 * the screen, the other goes home if nobody touches it. Input in Update and the second delay meet
 * in GoToHome, which acts only while the game is still in its GAMEOVER state and cancels a wait
 * that is still pending.
 */
#include "screens/GameOverUI.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Text.h"
#include "framework/timing/Delayable.h"
#include "gameplay/GameManager.h"
#include "gameplay/Profile.h"
#include "screens/AnimsHelper.h"
#include "services/analytics/AnalyticsManager.h"

namespace hexfall {

void GameOverUI::DeclareDependencies(Vellum::IOC::SlotList<GameOverUI>& slots) {
    slots.Property(&GameOverUI::SetGameManager);
    slots.Property(&GameOverUI::SetProfile);
}

void GameOverUI::Awake() {
    animsHelper = GetGameObject().GetComponent<AnimsHelper>();
}

void GameOverUI::Start() {
    if (gameManager)
        subscriptions.emplace_back(gameManager->OnGameOverEnded.Subscribe([this] { Results(); }));
    Hide();
}

void GameOverUI::OnDestroy() {
    subscriptions.clear();
}

bool GameOverUI::Displayed() const {
    return animsHelper && animsHelper->Displayed();
}

void GameOverUI::Results() {
    if (!gameManager) return;
    // The delays run on the game manager's object, not on this one, so their callbacks hold a
    // handle and look the screen up again instead of keeping a raw this.
    engine::Handle<GameOverUI> self(this);
    Vellum::Delayable::StartWithDelay(
        gameManager->GetGameObject(), SHOW_DELAY,
        [self] {
            GameOverUI* ui = self.Get();
            // Gone home meanwhile (by the waiting time or a command): nothing to show.
            if (!ui || ui->gameManager->State() != GameManager::STATE::GAMEOVER) return;
            if (ui->scoreText)
                ui->scoreText->SetText(std::to_string(ui->gameManager->WavesCount()));
            if (ui->bestText && ui->profile)
                ui->bestText->SetText(std::to_string(ui->profile->Data().highScore));
            if (ui->animsHelper) ui->animsHelper->Show();
            if (ui->profile) {
                if (ui->profile->ReachedHighScore() && ui->newRecordAnimator)
                    ui->newRecordAnimator->SetBool("isShown", true);
                // The flag is used up here, so the badge is not raised again for a later run that
                // sets no record.
                ui->profile->ResetReachedHighScore();
            }
        },
        "game over results");
    // A wait left from an earlier call is dropped first; otherwise it could end the new results
    // screen too early.
    if (Vellum::Delayable* pending = maxWaitDelay.Get()) {
        pending->ClearDelay();
        pending->GetScene().Destroy(*pending);
    }
    // Both delays count from this moment: with the defaults, the results appear after 1 second and
    // the wait ends after 5, leaving about 4 seconds to read them.
    Vellum::Delayable& wait = Vellum::Delayable::StartWithDelay(
        gameManager->GetGameObject(), maxWaitTime,
        [self] {
            GameOverUI* ui = self.Get();
            if (!ui) return;
            // This helper is the one running: it removes itself once the callback returns.
            ui->maxWaitDelay = {};
            // As the handle is already empty, GoToHome finds no pending wait and does not destroy
            // the helper whose callback is still running.
            ui->GoToHome();
        },
        "game over wait");
    maxWaitDelay = engine::Handle<Vellum::Delayable>(&wait);
}

void GameOverUI::Update() {
    auto* input = GetScene().GetSystem<engine::InputSystem>();
    // Input counts only once the results are displayed, so a touch during the delay before them
    // does not skip the screen.
    if (input && (input->PointerHeld() || input->ConfirmPressed() || input->BackPressed()) &&
        Displayed())
        GoToHome();
}

void GameOverUI::GoToHome() {
    // The waiting time and a touch may both end the screen; only the first goes home.
    if (!gameManager || gameManager->State() != GameManager::STATE::GAMEOVER) return;
    gameManager->GoToHome();
    AnalyticsManager::LogHome(AnalyticsManager::FROM::HOME);
    Hide();
    if (Vellum::Delayable* pending = maxWaitDelay.Get()) {
        pending->ClearDelay();
        pending->GetScene().Destroy(*pending);
    }
    maxWaitDelay = {};
}

void GameOverUI::Hide() {
    if (newRecordAnimator) newRecordAnimator->SetBool("isShown", false);
    if (animsHelper) animsHelper->Hide();
}

}  // namespace hexfall
