/*
 * Drives the play screen from the game manager's events. OnRetry resets everything that belongs to
 * one game: counter, pause button, new-best state and, the first time it can, the band sizes.
 * OnEndOfTurn then updates and pulses the counter and compares the waves with the best read at the
 * start, raising the banner at most once per game through a timed routine. Pausing by button, key
 * or pad goes through PausePressed.
 */
#include "screens/InGameUI.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/tweens/TweenManager.h"
#include "gameplay/BubbleGrid.h"
#include "gameplay/CameraScaleManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/Launcher.h"
#include "gameplay/Profile.h"
#include "services/analytics/AnalyticsManager.h"

namespace hexfall {

using Vellum::Tweens::EaseFunction;
using Vellum::Tweens::TweenManager;

void InGameUI::DeclareDependencies(Vellum::IOC::SlotList<InGameUI>& slots) {
    slots.Property(&InGameUI::SetGameManager);
    slots.Property(&InGameUI::SetLauncher);
    slots.Property(&InGameUI::SetBubbleGrid);
    slots.Property(&InGameUI::SetCameraScaleManager);
}

void InGameUI::Awake() {
    an = GetGameObject().GetComponent<engine::Animator>();
}

void InGameUI::Start() {
    if (gameManager) {
        // Keeps each subscription in the list, so that OnDestroy can drop them together and no
        // handler is left holding this.
        auto on = [this](engine::Event<>& event, auto handler) {
            subscriptions.emplace_back(event.Subscribe(handler));
        };
        on(gameManager->OnRetry, [this] { OnRetry(); });
        on(gameManager->OnGameOver, [this] { SetPauseShown(false); });
        // Game over takes the pause button away; choosing to continue puts it back, because the
        // same run goes on without an OnRetry.
        on(gameManager->OnGameOverChooseContinue, [this] { SetPauseShown(true); });
        on(gameManager->OnGameOverChooseLeave, [this] {
            if (an) an->SetBool(IS_SHOWN, false);
        });
        on(gameManager->OnEndOfTurn, [this] { OnEndOfTurn(); });
        on(gameManager->OnGoToHome, [this] {
            if (an) an->SetBool(IS_SHOWN, false);
            SetPauseShown(false);
        });
        on(gameManager->OnPause, [this] { SetPauseShown(false); });
        on(gameManager->OnResume, [this] { SetPauseShown(true); });
    }
    SetWavesCountText();
    if (pauseButton)
        subscriptions.emplace_back(pauseButton->OnClick.Subscribe([this] { PausePressed(); }));
}

void InGameUI::OnDestroy() {
    subscriptions.clear();
}

void InGameUI::Update() {
    auto* input = GetScene().GetSystem<engine::InputSystem>();
    if (input &&
        (input->KeyPressed(engine::Key::Escape) || input->PadPressed(engine::PadButton::Start)) &&
        gameManager && gameManager->State() == GameManager::STATE::PLAYING)
        PausePressed();
}

void InGameUI::PausePressed() {
    // The state is tested here as well as in Update, because a click on the button arrives without
    // passing through Update.
    if (!gameManager || gameManager->State() != GameManager::STATE::PLAYING) return;
    gameManager->Pause();
    AnalyticsManager::LogPause();
}

void InGameUI::SetPauseShown(bool shown) {
    if (pauseButtonAnimator) pauseButtonAnimator->SetBool(IS_SHOWN, shown);
    // Look and input change together, so a button that is animating out takes no more clicks.
    if (pauseButton) pauseButton->SetInteractable(shown);
}

void InGameUI::OnRetry() {
    UpdateTopAndBottomSizes();
    SetWavesCountText();
    if (an) an->SetBool(IS_SHOWN, true);
    SetPauseShown(true);
    hasBestScore = false;
    // The profile raises its record during the turns, so the best to beat is read once here.
    const hexfall::Profile* profile = gameManager ? gameManager->Profile() : nullptr;
    bestAtStart = profile ? profile->Data().highScore : 0;
    // A banner from the previous game may still be up. Stopping its routine skips the lines that
    // lower the banner and clear the handle, so both are done here; with a stale handle, NewBest
    // would not start a routine in the new game.
    if (newBestRoutine) StopRoutine(newBestRoutine);
    newBestRoutine = {};
    if (newBestAnimator) newBestAnimator->SetBool(IS_SHOWN, false);
}

void InGameUI::SetWavesCountText() {
    if (wavesCountText && gameManager)
        wavesCountText->SetText(std::to_string(gameManager->WavesCount()));
}

void InGameUI::OnEndOfTurn() {
    SetWavesCountText();
    if (wavesCountText) {
        engine::GameObject& label = wavesCountText->GetGameObject();
        auto* tweens = TweenManager::Instance(GetScene());
        // A turn may end while the last pulse is still running. Old tweens are cleared and the
        // scale is reset, so the new pulse starts from normal size.
        tweens->ClearTweens(label);
        label.GetTransform().SetLocalScale(engine::Vec3::One());
        // The label grows to 1.3 times its size in 0.1 seconds, and the second tween starts after
        // that same 0.1 to bring it back.
        tweens->DoScaleTween(EaseFunction::Linear, label, engine::Vec3::One() * 1.3f, 0.1f);
        tweens->DoScaleTween(EaseFunction::Linear, label, engine::Vec3::One(), 0.1f, 0.1f);
    }
    if (hasBestScore || !gameManager) return;
    const int waves = gameManager->WavesCount();
    // The very first game has no best to beat: no toast over the rows it aims at.
    if (bestAtStart > 0 && waves > bestAtStart) NewBest();
}

void InGameUI::NewBest() {
    hasBestScore = true;
    if (!newBestRoutine) newBestRoutine = StartRoutine(NewBestRoutine());
}

engine::Routine InGameUI::NewBestRoutine() {
    if (newBestAnimator) newBestAnimator->SetBool(IS_SHOWN, true);
    if (vfxNewBest) vfxNewBest->Play();
    co_await engine::WaitForSeconds{NEW_BEST_TIME};
    if (newBestAnimator) newBestAnimator->SetBool(IS_SHOWN, false);
    // Emptying the handle marks the routine as finished, which NewBest checks before it starts
    // another.
    newBestRoutine = {};
}

void InGameUI::UpdateTopAndBottomSizes() {
    // The corrections below are added to the current sizes, so a second run would apply them
    // twice. If an object or the camera is missing, the flag stays unset and the next game tries
    // again.
    if (sizeUpdated || !cameraScaleManager || !bubbleGrid) return;
    const engine::Camera* camera = engine::Camera::Main(GetScene());
    if (!camera) return;
    sizeUpdated = true;
    const float R = referenceHeight;
    const float S0 = cameraScaleManager->DefaultOrthoSize();
    const float S = camera->OrthographicSize();
    const float T = bubbleGrid->Top();
    const float B = bubbleGrid->Bottom();
    if (S0 <= 0.0f || S <= 0.0f) return;
    if (upBgContainer) {
        engine::Vec2 size = upBgContainer->SizeDelta();
        // The view is 2 * S world units high and maps to R canvas units, so the space above the
        // grid takes R * (S - T) / (2 * S). The share at the default size is swapped for the share
        // at the actual one: with R = 1920, S0 = 10, S = 12 and T = 8, 192 goes out and 320 comes
        // in, so the band grows by 128.
        size.y = size.y - R * (S0 - T) / (2.0f * S0) + R * (S - T) / (2.0f * S);
        size.x = 0.0f;
        upBgContainer->SetSizeDelta(size);
    }
    if (bottomBgContainer) {
        engine::Vec2 size = bottomBgContainer->SizeDelta();
        // The halves that come from S0 and S cancel out, leaving a change of R * B / 2 * (1 / S -
        // 1 / S0). With the same numbers and B = -8, the band grows by 128, matching the top.
        size.y = size.y - R * (B - S0) / (2.0f * S0) + R * (B - S) / (2.0f * S);
        size.x = 0.0f;
        bottomBgContainer->SetSizeDelta(size);
    }
}

}  // namespace hexfall
