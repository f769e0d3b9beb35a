/*
 * Turns the grid's state after each inserted line into two animator flags and a warning sound.
 * Start links the handlers and sets both flags to off; from then on OnLineInserted is the one
 * place that lights them, while the session handlers all end in DisableAll. No warning state is
 * stored here, since the animators hold it.
 */
#include "gameplay/NearGameOverArea.h"

#include "engine/anim/Animator.h"
#include "engine/log/Log.h"
#include "framework/ioc/RequiredLinks.h"
#include "gameplay/BubbleGrid.h"
#include "gameplay/GameManager.h"
#include "services/sound/SoundManager.h"

namespace hexfall {

void NearGameOverArea::DeclareDependencies(Vellum::IOC::SlotList<NearGameOverArea>& slots) {
    slots.Property(&NearGameOverArea::SetBubbleGrid);
    slots.Property(&NearGameOverArea::SetGameManager);
    slots.Property(&NearGameOverArea::SetSoundManager);
}

void NearGameOverArea::Start() {
    // The sounds are optional: without them the warning only shows.
    if (!Vellum::IOC::RequireLinks(
            *this, {{"BubbleGrid", bubbleGrid}, {"GameManager", gameManager}}))
        return;
    subscriptions.emplace_back(bubbleGrid->OnLineInserted.Subscribe([this] { OnLineInserted(); }));
    subscriptions.emplace_back(gameManager->OnGameOverDisplayContinue.Subscribe(
        [this] { GameManagerOnGameOverDisplayContinue(); }));
    subscriptions.emplace_back(
        gameManager->OnGameOverEnded.Subscribe([this] { GameManagerOnGameOverEnded(); }));
    subscriptions.emplace_back(
        gameManager->OnGoToHome.Subscribe([this] { GameManagerOnGoToHome(); }));
    subscriptions.emplace_back(gameManager->OnRetry.Subscribe([this] { GameManagerOnRetry(); }));
    DisableAll();
}

void NearGameOverArea::OnDestroy() {
    subscriptions.clear();
}

void NearGameOverArea::OnLineInserted() {
    const int rows = bubbleGrid->Rows();
    // Rows count from zero at the top, so with 10 rows this looks at row 7 for the line, and then
    // at row 8 for the background.
    if (bubbleGrid->HasBubblesAtRow(rows - 3)) {
        SetAnimatorEnabled(lineAnimator, true);
        if (bubbleGrid->HasBubblesAtRow(rows - 2)) SetAnimatorEnabled(bgAnimator, true);
        // Plays again on every inserted line for as long as that row is occupied, not just when
        // the warning first appears.
        if (soundManager) soundManager->PlaySound(soundManager->UIWarning(), 0);
        engine::Log::Debug("warning");
    } else {
        DisableAll();
        engine::Log::Debug("deactivated");
    }
}

void NearGameOverArea::GameManagerOnGoToHome() {
    DisableAll();
}

void NearGameOverArea::GameManagerOnGameOverEnded() {
    DisableAll();
}

void NearGameOverArea::GameManagerOnGameOverDisplayContinue() {
    DisableAll();
}

void NearGameOverArea::GameManagerOnRetry() {
    DisableAll();
}

void NearGameOverArea::SetAnimatorEnabled(engine::Animator* animator, bool value) {
    // An animator left unassigned in the scene is skipped, so either warning can be absent.
    if (animator) animator->SetBool(IS_ENABLED, value);
}

void NearGameOverArea::DisableAll() {
    SetAnimatorEnabled(lineAnimator, false);
    SetAnimatorEnabled(bgAnimator, false);
}

}  // namespace hexfall
