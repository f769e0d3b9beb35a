/*
 * Runs the home screen, from its delayed first showing to the hand-over into a game. StartUp
 * subscribes to the managers and applies stored state, waits, then wires most buttons and calls
 * ShowHome; later returns come through manager events that call ShowHome again. Play, daily and
 * continue each check that they may start, call LeaveHome, and launch the game from a delayed
 * callback so that the screen can hide first. The tap lock and Displayed together decide whether a
 * tap counts.
 */
#include "screens/SettingsUI.h"
#include "screens/HomeUI.h"

#include <fmt/format.h>

#include <string>

#include "achievements/AchievementManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/timing/Delayable.h"
#include "gameplay/DailyChallenge.h"
#include "gameplay/GameManager.h"
#include "gameplay/Profile.h"
#include "gameplay/RunKeeper.h"
#include "screens/AnimsHelper.h"
#include "screens/MenuButton.h"
#include "screens/TapLock.h"
#include "screens/UIManager.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/social/SocialManager.h"
#include "services/sound/SoundManager.h"

namespace hexfall {

void HomeUI::DeclareDependencies(Vellum::IOC::SlotList<HomeUI>& slots) {
    slots.Property(&HomeUI::SetGameManager);
    slots.Property(&HomeUI::SetUIManager);
    slots.Property(&HomeUI::SetProfile);
    slots.Property(&HomeUI::SetAchievementsManager);
    slots.Property(&HomeUI::SetSocialManager);
    slots.Property(&HomeUI::SetSoundManager);
    slots.Property(&HomeUI::SetAdsManager);
}

void HomeUI::Awake() {
    animsHelper = GetGameObject().GetComponent<AnimsHelper>();
    tapLock = &GetGameObject().AddComponent<TapLock>();
}

void HomeUI::Start() {
    StartRoutine(StartUp());
}

void HomeUI::OnDestroy() {
    subscriptions.clear();
}

// The shown flag is set by the first ShowHome and stays set, so from then on the answer rests on
// the animation helper alone.
bool HomeUI::Displayed() const {
    // Until its first showing the screen is up but not yet showing anything.
    return shown && animsHelper && animsHelper->Displayed();
}

engine::Routine HomeUI::StartUp() {
    Subscribe();
    UpdateBest();
    ShowLoadNotice();
    // This first call comes before anything here has moved the play button, so it can record the
    // button's own layout.
    RefreshContinue();
    if (runKeeper)
        subscriptions.emplace_back(
            runKeeper->OnResumableChanged.Subscribe([this] { RefreshContinue(); }));
    if (themeNotification) themeNotification->GetGameObject().SetActive(false);
    // The stored choice is applied before the wait, so sound and icon already match it when the
    // screen first shows.
    if (profile) SetSound(profile->Data().soundActive);
    if (leaderboardButton && leaderboardButton->Button())
        subscriptions.emplace_back(leaderboardButton->Button()->OnClick.Subscribe([this] {
            // DoTapLock returning true means that the tap is to be dropped. This button is wired
            // before the wait and does not ask Displayed, unlike those in WireButtons.
            if (tapLock->DoTapLock()) return;
            if (socialManager) socialManager->ShowLeaderboard();
        }));
    co_await engine::WaitForSeconds{START_WAIT};
    WireButtons();
    ShowHome();
    co_await engine::WaitForSeconds{START_WAIT};
}

void HomeUI::Subscribe() {
    if (uiManager) {
        subscriptions.emplace_back(uiManager->OnSkinPanelHidden.Subscribe([this] { ShowHome(); }));
        subscriptions.emplace_back(uiManager->OnSkinPanelShown.Subscribe([this] { HideHome(); }));
        subscriptions.emplace_back(uiManager->OnHomePlay.Subscribe([this] { OnHomePlay(); }));
    }
    if (gameManager)
        subscriptions.emplace_back(gameManager->OnGoToHome.Subscribe([this] {
            UpdateBest();
            ShowHome();
        }));
    // Every equip recomputes the new-skins badge from the profile.
    if (achievementsManager)
        subscriptions.emplace_back(achievementsManager->OnEquiped.Subscribe(
            [this](Achievement::REWARD_TYPE, int) { RefreshBadge(); }));
    if (adsManager)
        subscriptions.emplace_back(adsManager->OnReady.Subscribe(
            [this] { adsManager->ShowBanner(AdsManager::LocationList::in_game_banner); }));
    if (socialManager) {
        subscriptions.emplace_back(socialManager->OnSignedIn.Subscribe([this] {
            if (leaderboardButton) leaderboardButton->SetButtonActive(true);
            // Displayed is true only with an animation helper present, so the pointer needs no
            // check of its own here.
            if (Displayed()) animsHelper->Show();
        }));
        subscriptions.emplace_back(socialManager->OnSignedOut.Subscribe([this] {
            if (leaderboardButton) leaderboardButton->SetButtonActive(false);
        }));
    }
}

void HomeUI::WireButtons() {
    // A tap on a screen that is already leaving is ignored like a second tap.
    auto accepts = [this] { return Displayed() && !tapLock->DoTapLock(); };
    if (playButton)
        subscriptions.emplace_back(playButton->OnClick.Subscribe([this, accepts] {
            if (accepts()) OnHomePlay();
        }));
    if (continueButton)
        subscriptions.emplace_back(continueButton->OnClick.Subscribe([this, accepts] {
            if (accepts()) OnHomeContinue();
        }));
    if (skinsButton)
        subscriptions.emplace_back(skinsButton->OnClick.Subscribe([this, accepts] {
            if (!accepts()) return;
            RefreshBadge();
            if (uiManager) uiManager->ShowSkinsMenu();
        }));
    if (settingsButton)
        subscriptions.emplace_back(settingsButton->OnClick.Subscribe([this, accepts] {
            if (accepts() && settings) settings->Open();
        }));
    if (soundButton)
        subscriptions.emplace_back(soundButton->OnClick.Subscribe([this, accepts] {
            if (!accepts() || !profile) return;
            // The choice is flipped and saved in the profile before it is applied, so the profile
            // stays the source for both the sound and the icon.
            profile->Data().soundActive = !profile->Data().soundActive;
            profile->Save();
            SetSound(profile->Data().soundActive);
        }));
}

void HomeUI::ShowHome() {
    if (adsManager) adsManager->ShowBanner(AdsManager::LocationList::in_game_banner);
    shown = true;
    // Saves that keep failing are said every time the player comes back here.
    if (profile && !profile->SaveNotice().empty()) ShowNotice(profile->SaveNotice());
    if (animsHelper) animsHelper->Show();
    if (leaderboardButton)
        leaderboardButton->SetButtonActive(socialManager && socialManager->IsSignedIn());
    RefreshBadge();
}

void HomeUI::HideHome() {
    if (animsHelper) animsHelper->Hide();
}

void HomeUI::OnHomePlay() {
    // This branch comes before the licence check because OnHomeDaily makes the same check itself.
    if (daily && daily->playIsDaily) {
        OnHomeDaily();
        return;
    }
    // Nothing starts a game before the licence is accepted.
    if (profile && !profile->Data().hideCLUF) return;
    LeaveHome();
    if (!gameManager) return;
    // The callback captures the game manager and not this screen, so it does not depend on the
    // screen still existing. The qualified name is needed because the accessor GameManager hides
    // the class name in this scope.
    hexfall::GameManager* session = gameManager;
    Vellum::Delayable::StartWithDelay(
        gameManager->GetGameObject(), PLAY_DELAY, [session] { session->Retry(); }, "home play");
}

void HomeUI::TapDaily() {
    // The daily button belongs to another component, so its tap passes here through the same two
    // conditions as the buttons wired in WireButtons.
    if (Displayed() && !tapLock->DoTapLock()) OnHomeDaily();
}

void HomeUI::OnHomeDaily() {
    if (profile && !profile->Data().hideCLUF) return;
    if (!daily) return;
    LeaveHome();
    DailyChallenge* challenge = daily;
    Vellum::Delayable::StartWithDelay(
        challenge->GetGameObject(), PLAY_DELAY, [challenge] { challenge->Begin(); }, "home daily");
}

void HomeUI::OnHomeContinue() {
    if (profile && !profile->Data().hideCLUF) return;
    // Checked before LeaveHome, so the screen stays up when there is no run to resume.
    if (!runKeeper || !runKeeper->CanResume() || !gameManager) return;
    LeaveHome();
    RunKeeper* keeper = runKeeper;
    Vellum::Delayable::StartWithDelay(
        gameManager->GetGameObject(), CONTINUE_DELAY, [keeper] { keeper->Resume(); },
        "home continue");
}

void HomeUI::RefreshContinue() {
    if (!continueButton || !playButton) return;
    auto* play = playButton->GetGameObject().GetComponent<engine::ui::RectTransform>();
    auto* resume = continueButton->GetGameObject().GetComponent<engine::ui::RectTransform>();
    // Play's own place is recorded once, before the first move. Reading it on a later call could
    // take the place under continue for the original one, and play would not return to it.
    if (play && !playLayoutKnown) {
        playAlonePosition = play->AnchoredPosition();
        playAloneSize = play->SizeDelta();
        playLayoutKnown = true;
    }
    const bool resumable = runKeeper && runKeeper->CanResume();
    continueButton->GetGameObject().SetActive(resumable);
    if (resumable) {
        for (auto* label : continueButton->GetGameObject().GetComponentsInChildren<engine::ui::Text>())
            label->SetText(fmt::format("CONTINUE \u00b7 WAVE {0}", runKeeper->KeptWave()));
    }
    if (!play || !resume) return;
    // Continue on top, play under it at the same size, the style's gap between them.
    play->SetSizeDelta(resumable ? resume->SizeDelta() : playAloneSize);
    // With continue at y = -100, 160 high, and a gap of 24, play goes to y = -100 - 160 - 24 =
    // -284. The sum leaves exactly that gap only if both buttons share the same anchors and pivot,
    // as they already share the size.
    play->SetAnchoredPosition(
        resumable ? engine::Vec2{resume->AnchoredPosition().x,
                                 resume->AnchoredPosition().y - resume->SizeDelta().y - STACK_GAP}
                  : playAlonePosition);
}

void HomeUI::LeaveHome() {
    if (animsHelper) {
        animsHelper->WillDisplay();
        animsHelper->Hide();
    }
    // The notice goes away with the first game; ShowHome brings back only a save notice, not the
    // load notice.
    if (noticeContainer) noticeContainer->SetActive(false);
    if (profile)
        AnalyticsManager::LogRetry(AnalyticsManager::FROM::HOME, profile->Data().gamePlayed);
}

void HomeUI::ShowLoadNotice() {
    ShowNotice(profile ? profile->LoadNotice() : std::string());
}

void HomeUI::ShowNotice(const std::string& notice) {
    if (noticeText) noticeText->SetText(notice);
    if (noticeContainer) noticeContainer->SetActive(!notice.empty());
}

void HomeUI::UpdateBest() {
    // Zero stands for no best yet: the container is hidden and the text is left as it was.
    const int best = profile ? profile->Data().highScore : 0;
    if (bestContainer) bestContainer->SetActive(best != 0);
    if (best != 0 && bestText) bestText->SetText(std::to_string(best));
}

void HomeUI::SetSound(bool active) {
    if (soundManager) {
        soundManager->SetMusicActive(active);
        soundManager->SetSoundActive(active);
    }
    if (soundImage) soundImage->SetSprite(active ? soundOnSprite : soundOffSprite);
}

void HomeUI::RefreshBadge() {
    // Without a profile the badge keeps its state, which StartUp has set to hidden.
    if (!themeNotification || !profile) return;
    themeNotification->GetGameObject().SetActive(profile->Data().GetNewSkinsCount() > 0);
}

}  // namespace hexfall
