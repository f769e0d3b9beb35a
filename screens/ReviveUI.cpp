/*
 * Offers to continue a finished run and reports the outcome to the game manager. Offer() asks for
 * the connection state, Present() shows the screen, and after a short delay startTime is set,
 * which makes Update() drain the gauge. The countdown's end and the leave button both lead to
 * Leave(), while Continue() asks for a video whose result arrives in RewardResult(). Both ways out
 * call Stop() first, which clears offering, so one offer takes one choice.
 */
#include "screens/ReviveUI.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/timing/Delayable.h"
#include "framework/tweens/TweenManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/Profile.h"
#include "screens/AnimsHelper.h"
#include "screens/MenuButton.h"
#include "services/ads/AdsManager.h"

namespace hexfall {

using Location = AdsManager::LocationList;
using Vellum::Tweens::EaseFunction;
using Vellum::Tweens::TweenManager;

void ReviveUI::DeclareDependencies(Vellum::IOC::SlotList<ReviveUI>& slots) {
    slots.Property(&ReviveUI::SetGameManager);
    slots.Property(&ReviveUI::SetAdsManager);
}

void ReviveUI::Start() {
    animsHelper = GetGameObject().GetComponent<AnimsHelper>();
    if (gameManager)
        subscriptions.emplace_back(
            gameManager->OnGameOverDisplayContinue.Subscribe([this] { Offer(); }));
    if (animsHelper) animsHelper->Hide();
    if (continueButton && continueButton->Button())
        subscriptions.emplace_back(
            continueButton->Button()->OnClick.Subscribe([this] { Continue(); }));
    if (leaveButton)
        subscriptions.emplace_back(leaveButton->OnClick.Subscribe([this] { Leave(); }));
}

void ReviveUI::OnDestroy() {
    subscriptions.clear();
}

void ReviveUI::Offer() {
    if (!adsManager) {
        Present(false);
        return;
    }
    // The answer may come after this screen is destroyed, so the callback holds a handle and not a
    // bare pointer.
    engine::Handle<ReviveUI> self(this);
    adsManager->CheckInternetConnection(Location::continue_iv, [self](bool hasConnection) {
        if (ReviveUI* ui = self.Get()) ui->Present(hasConnection);
    });
}

void ReviveUI::Present(bool hasConnection) {
    if (animsHelper) animsHelper->Show();
    offering = true;
    if (continueButton) continueButton->GetGameObject().SetActive(hasConnection);
    if (connectionTr) connectionTr->SetActive(!hasConnection);
    if (countdownImage) countdownImage->SetFillAmount(1.0f);
    const hexfall::Profile* profile = gameManager ? gameManager->Profile() : nullptr;
    if (highScore) highScore->SetText(std::to_string(profile ? profile->Data().highScore : 0));
    if (currentScore && gameManager)
        currentScore->SetText(std::to_string(gameManager->WavesCount()));
    if (!hasConnection) checkConnectionRoutine = StartRoutine(CheckConnectionRoutine());
    Vellum::Delayable& start = Vellum::Delayable::StartWithDelay(
        GetGameObject(), GAME_OVER_SHORT_WAIT,
        [this] {
            // The countdown begins only now, half a second after the screen was shown; until then
            // startTime is idle and the gauge stays full.
            startTime = Clock().Time();
            pulseRoutine = StartRoutine(PulseRoutine());
        },
        "revive countdown");
    countdownStart = engine::Handle<Vellum::Delayable>(&start);
}

engine::Routine ReviveUI::PulseRoutine() {
    // With secondsToWait at 5 this gives five pulses, at 0, 1, 2, 3 and 4 seconds.
    for (int i = 0; static_cast<float>(i) < secondsToWait; ++i) {
        if (countdownGauge) {
            auto* tweens = TweenManager::Instance(GetScene());
            tweens->DoScaleTween(EaseFunction::Linear, *countdownGauge,
                                 engine::Vec3::One() * 1.1f, 0.1f);
            // The last argument delays the shrinking by 0.1 s, so it starts when the growing to
            // 1.1 has ended.
            tweens->DoScaleTween(EaseFunction::Linear, *countdownGauge, engine::Vec3::One(), 0.1f,
                                 0.1f);
        }
        co_await engine::WaitForSeconds{1.0f};
    }
}

engine::Routine ReviveUI::CheckConnectionRoutine() {
    engine::Handle<ReviveUI> self(this);
    while (true) {
        co_await engine::WaitForSeconds{1.0f};
        if (!adsManager) continue;
        adsManager->CheckInternetConnection(Location::continue_iv, [self](bool hasConnection) {
            ReviveUI* ui = self.Get();
            // Answers can arrive late or more than once, as a new check goes out each second. An
            // empty routine handle means that the polling has ended, through Stop() or an earlier
            // good answer, and the buttons must then stay as they are.
            if (!ui || !hasConnection || !ui->checkConnectionRoutine) return;
            ui->StopRoutine(ui->checkConnectionRoutine);
            ui->checkConnectionRoutine = {};
            if (ui->continueButton) ui->continueButton->GetGameObject().SetActive(true);
            if (ui->connectionTr) ui->connectionTr->SetActive(false);
        });
    }
}

void ReviveUI::Update() {
    // startTime doubles as the running flag: IDLE_TIME is the lowest float, so it fails this test.
    if (!(startTime > 0.0f)) return;
    // Two seconds into a wait of five, a is 0.4 and the gauge shows 0.6.
    float a = (Clock().Time() - startTime) / secondsToWait;
    if (a >= 1.0f) {
        // Going idle here keeps the next frame from scheduling a second time-out. The offer itself
        // stays open for the last half second, so Continue() still works and its Stop() cancels
        // the time-out.
        startTime = IDLE_TIME;
        a = 1.0f;
        Vellum::Delayable& wait = Vellum::Delayable::StartWithDelay(
            GetGameObject(), GAME_OVER_SHORT_WAIT, [this] { Leave(); }, "revive time-out");
        timeOut = engine::Handle<Vellum::Delayable>(&wait);
    }
    if (countdownImage) countdownImage->SetFillAmount(1.0f - a);
}

void ReviveUI::Continue() {
    if (!offering || !adsManager) return;
    if (!listeningToRewards) {
        // Once for the screen's lifetime, so one rewarded result is one continue.
        listeningToRewards = true;
        subscriptions.emplace_back(adsManager->OnAdsRewardReceived.Subscribe(
            [this](Location location, const std::string&) {
                if (location == Location::continue_iv) RewardResult(true);
            }));
        subscriptions.emplace_back(adsManager->OnAdsRewardNotReceived.Subscribe(
            [this](Location location, const std::string&) {
                if (location == Location::continue_iv) RewardResult(false);
            }));
    }
    // Set before the video is requested, because RewardResult() ignores a result that arrives
    // while this is false.
    awaitingReward = true;
    Stop();
    adsManager->ShowIV(Location::continue_iv, CONTINUE_IVID);
    // Without the ad library nothing will ever answer: the run ends as for a video not watched.
    if (!adsManager->SdkReady()) RewardResult(false);
}

void ReviveUI::RewardResult(bool received) {
    // Only the video this screen asked for decides the run.
    if (!awaitingReward || !gameManager) return;
    // Cleared at once, so a second result for the same request cannot report the run twice.
    awaitingReward = false;
    // The delay runs on the game manager's object and captures only that manager, so the outcome
    // does not depend on this screen still existing.
    hexfall::GameManager* session = gameManager;
    Vellum::Delayable::StartWithDelay(
        gameManager->GetGameObject(), GAME_OVER_WAIT,
        [session, received] {
            if (received)
                session->ContinueChooseContinue();
            else
                session->ContinueChooseLeave();
        },
        received ? "revive continue" : "revive not rewarded");
}

void ReviveUI::Leave() {
    // The button and the time-out can both arrive here; the second finds offering cleared and
    // neither shows another ad nor ends the run again.
    if (!offering) return;
    Stop();
    if (adsManager) adsManager->ShowInterstitial(Location::continue_interstitial);
    if (!gameManager) return;
    hexfall::GameManager* session = gameManager;
    Vellum::Delayable::StartWithDelay(
        gameManager->GetGameObject(), GAME_OVER_SHORT_WAIT,
        [session] { session->ContinueChooseLeave(); }, "revive leave");
}

void ReviveUI::Stop() {
    offering = false;
    startTime = IDLE_TIME;
    if (animsHelper) animsHelper->Hide();
    if (pulseRoutine) StopRoutine(pulseRoutine);
    if (checkConnectionRoutine) StopRoutine(checkConnectionRoutine);
    pulseRoutine = {};
    checkConnectionRoutine = {};
    // Both delays would act on an offer that is over: one would start the countdown again, the
    // other would call Leave().
    for (engine::Handle<Vellum::Delayable>* pending : {&countdownStart, &timeOut}) {
        if (Vellum::Delayable* d = pending->Get()) d->ClearDelay();
        *pending = {};
    }
}

}  // namespace hexfall
