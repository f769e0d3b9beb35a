/*
 * Runs the pause panel from the game manager's events: OnPause fades it in, and resuming,
 * retrying, going home or a game over fades it out. Start switches the panel off but leaves its
 * subscriptions in place, so the next pause can switch it on again. Buttons, resume keys and
 * screen releases all ask one shared tapLock, and a true answer drops the input. Settings are a
 * detour: the panel hides, remembers that it sent the player there, and returns when they close if
 * the game is still paused.
 */
#include "screens/PauseUI.h"
#include "screens/SettingsUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "framework/tweens/TweenManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/Profile.h"
#include "screens/AnimsHelper.h"
#include "screens/TapLock.h"
#include "services/analytics/AnalyticsManager.h"

namespace hexfall {

using Vellum::Tweens::EaseFunction;
using Vellum::Tweens::TweenManager;

void PauseUI::DeclareDependencies(Vellum::IOC::SlotList<PauseUI>& slots) {
    slots.Property(&PauseUI::SetGameManager);
}

void PauseUI::Start() {
    animsHelper = GetGameObject().GetComponent<AnimsHelper>();
    tapLock = &GetGameObject().AddComponent<TapLock>();
    if (gameManager) {
        subscriptions.emplace_back(gameManager->OnPause.Subscribe([this] { Show(); }));
        subscriptions.emplace_back(
            gameManager->OnLostFocus.Subscribe([this] { lostFocus = true; }));
        subscriptions.emplace_back(
            gameManager->OnReceivedFocus.Subscribe([this] { lostFocus = false; }));
        subscriptions.emplace_back(gameManager->OnGameOver.Subscribe([this] { Hide(); }));
    }
    // Gives a button its action followed by Hide(). A missing button is skipped, and a click with
    // no game manager does nothing, so the actions can use gameManager unchecked.
    auto wire = [this](engine::ui::Button* button, auto action) {
        if (!button) return;
        subscriptions.emplace_back(button->OnClick.Subscribe([this, action] {
            if (tapLock->DoTapLock() || !gameManager) return;
            action();
            Hide();
        }));
    };
    wire(playButton, [this] {
        gameManager->Resume();
        AnalyticsManager::LogResume();
    });
    wire(retryButton, [this] {
        gameManager->Retry();
        if (const hexfall::Profile* p = gameManager->Profile())
            AnalyticsManager::LogRetry(AnalyticsManager::FROM::PAUSE, p->Data().gamePlayed);
    });
    wire(homeButton, [this] {
        gameManager->GoToHome();
        AnalyticsManager::LogHome(AnalyticsManager::FROM::PAUSE);
    });
    if (settingsButton && settings) {
        subscriptions.emplace_back(settingsButton->OnClick.Subscribe([this] {
            if (tapLock->DoTapLock()) return;
            Hide();
            settings->Open();
            backFromSettings = true;
        }));
        subscriptions.emplace_back(settings->OnClosed.Subscribe([this] {
            // A close that did not follow this panel's own settings button is ignored; the flag is
            // used up before the state check, so one visit brings the panel back at most once.
            if (!backFromSettings) return;
            backFromSettings = false;
            if (gameManager && gameManager->State() == GameManager::STATE::PAUSE) Show();
        }));
    }
    GetGameObject().SetActive(false);
}

void PauseUI::OnDestroy() {
    subscriptions.clear();
}

void PauseUI::Show() {
    engine::Log::Debug("GameManagerOnPause");
    engine::GameObject& panel = GetGameObject();
    if (!panel.ActiveSelf()) panel.SetActive(true);
    auto* tweens = TweenManager::Instance(GetScene());
    // A fade-out from Hide() may still be running, and its finish handler would switch off the
    // panel just shown.
    tweens->ClearTweens(panel);
    // The zero-length tween makes the panel transparent first, so the fade-in starts from 0.
    tweens->DoAlphaTween(EaseFunction::Linear, panel, 0.0f, 0.0f);
    tweens->DoAlphaTween(EaseFunction::Linear, panel, 1.0f, FADE_IN);
    if (animsHelper) animsHelper->Show();
    shownFrame = Clock().FrameCount();
    pressSeen = false;
}

void PauseUI::Hide() {
    if (animsHelper) animsHelper->Hide();
    engine::GameObject& panel = GetGameObject();
    auto* tweens = TweenManager::Instance(GetScene());
    auto fade = tweens->DoAlphaTween(EaseFunction::Linear, panel, 0.0f, FADE_OUT);
    // The fade lasts half a second; through the handle its end can find the panel gone instead of
    // using a dead reference.
    engine::Handle<engine::GameObject> handle = panel.GetHandle();
    fade->OnTweenFinished.Subscribe([handle](auto&) {
        if (engine::GameObject* o = handle.Get()) o->SetActive(false);
    });
    lostFocus = false;
}

void PauseUI::Resume() {
    if (!gameManager) return;
    gameManager->Resume();
    AnalyticsManager::LogResume();
    Hide();
}

void PauseUI::Update() {
    if (!animsHelper || !animsHelper->Displayed()) return;
    auto* input = GetScene().GetSystem<engine::InputSystem>();
    // The key or tap that paused the game is not also the one that resumes it.
    if (!input || Clock().FrameCount() == shownFrame) return;
    // Return, Space and pad A press the focused button (resume, retry or home).
    const bool resumeKey = input->KeyPressed(engine::Key::Escape) ||
                           input->PadPressed(engine::PadButton::Start) ||
                           input->PadPressed(engine::PadButton::B);
    if (resumeKey && !tapLock->DoTapLock()) {
        Resume();
        return;
    }
    if (input->PointerPressed()) pressSeen = true;
    // The press must have been seen since Show(), so letting go of the tap that paused the game
    // does not resume it.
    if (input->PointerReleased() && pressSeen && !tapLock->DoTapLock() && !lostFocus) Resume();
}

}  // namespace hexfall
