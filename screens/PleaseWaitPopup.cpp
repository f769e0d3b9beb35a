/*
 * Keeps a popup up from the request for a rewarded video until an ad event or a time-out closes
 * it. Open() fades it in, starts the dots and arms the time-out. An ad about to display cancels
 * the time-out, which leaves the closing to the closed or will-not-display event. Close() stops
 * the dots and the time-out and fades the popup out; it does nothing unless displayed is set, so
 * ad events that come without an open popup are harmless.
 */
#include "screens/PleaseWaitPopup.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "framework/timing/Delayable.h"
#include "framework/tweens/TweenManager.h"
#include "services/ads/AdsManager.h"

namespace hexfall {

using Vellum::Tweens::EaseFunction;
using Vellum::Tweens::TweenManager;

void PleaseWaitPopup::DeclareDependencies(Vellum::IOC::SlotList<PleaseWaitPopup>& slots) {
    slots.Property(&PleaseWaitPopup::SetAdsManager);
}

void PleaseWaitPopup::Start() {
    if (adsManager) {
        subscriptions.emplace_back(adsManager->OnAdsRewardRequest.Subscribe(
            [this](AdsManager::LocationList, const std::string&) { Open(); }));
        // The popup waits for a full-screen video: the banner coming and going says nothing
        // about it (a banner shown meanwhile would otherwise keep the popup up for good).
        using DizedavedaVEV::AdType;
        subscriptions.emplace_back(
            adsManager->OnAdsWillDisplay.Subscribe([this](const std::string&, AdType type) {
                if (type != AdType::BANNER) CancelTimeout();
            }));
        subscriptions.emplace_back(
            adsManager->OnAdsWillNotDisplay.Subscribe([this](const std::string&, AdType type) {
                if (type != AdType::BANNER) Close();
            }));
        subscriptions.emplace_back(
            adsManager->OnAdsClosedDisplay.Subscribe([this](const std::string&, AdType type) {
                if (type != AdType::BANNER) Close();
            }));
    }
    GetGameObject().SetActive(false);
}

void PleaseWaitPopup::OnDestroy() {
    subscriptions.clear();
    // The time-out lives on the ads manager's object and captures this popup, so it has to be
    // removed here or it could run after the popup is gone.
    CancelTimeout();
}

void PleaseWaitPopup::Open() {
    displayed = true;
    engine::GameObject& popup = GetGameObject();
    popup.SetActive(true);
    auto* tweens = TweenManager::Instance(GetScene());
    tweens->ClearTweens(popup);
    tweens->DoAlphaTween(EaseFunction::Linear, popup, 0.0f, 0.0f);
    tweens->DoAlphaTween(EaseFunction::Linear, popup, 1.0f, FADE_TIME);
    // A repeated request starts the wait afresh, with one time-out pending instead of two.
    CancelTimeout();
    if (adsManager) {
        Vellum::Delayable& wait = Vellum::Delayable::StartWithDelay(
            adsManager->GetGameObject(), timeout,
            [this] {
                // The helper running this removes itself afterwards.
                delay = {};
                Close();
            },
            "please wait time-out");
        delay = engine::Handle<Vellum::Delayable>(&wait);
    }
    // Two loops would both write the text, so the old one ends before the new one starts.
    if (pleaseWaitRoutine) StopRoutine(pleaseWaitRoutine);
    pleaseWaitRoutine = StartRoutine(PleaseWaitRoutine());
}

engine::Routine PleaseWaitPopup::PleaseWaitRoutine() {
    int n = 0;
    while (true) {
        if (text) text->SetText("Please wait " + std::string(static_cast<std::size_t>(n), '.'));
        // n runs 0, 1, 2, 3, 0: the text gains a dot every 0.2 s and starts over after 0.8 s.
        n = n >= 3 ? 0 : n + 1;
        co_await engine::WaitForSeconds{DOTS_INTERVAL};
    }
}

void PleaseWaitPopup::CancelTimeout() {
    Vellum::Delayable* pending = delay.Get();
    delay = {};
    // There is nothing to cancel when no time-out was armed, or when its own callback emptied the
    // handle before calling Close().
    if (!pending) return;
    pending->ClearDelay();
    pending->GetScene().Destroy(*pending);
}

void PleaseWaitPopup::Close() {
    if (!displayed) return;
    CancelTimeout();
    if (pleaseWaitRoutine) StopRoutine(pleaseWaitRoutine);
    pleaseWaitRoutine = {};
    displayed = false;
    engine::GameObject& popup = GetGameObject();
    auto* tweens = TweenManager::Instance(GetScene());
    if (!tweens) {
        popup.SetActive(false);
        return;
    }
    tweens->ClearTweens(popup);
    tweens->DoAlphaTween(EaseFunction::Linear, popup, 1.0f, 0.0f);
    auto fade = tweens->DoAlphaTween(EaseFunction::Linear, popup, 0.0f, FADE_TIME);
    engine::Handle<PleaseWaitPopup> self(this);
    fade->OnTweenFinished.Subscribe([self](auto&) {
        // A request that came in during the fade keeps the popup up.
        if (PleaseWaitPopup* p = self.Get(); p && !p->displayed)
            p->GetGameObject().SetActive(false);
    });
}

}  // namespace hexfall
