#include "app/bot/BotPilot.h"

#include "achievements/AchievementManager.h"
#include "app/bot/Bot.h"
#include "app/report/RunReport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "gameplay/GameManager.h"
#include "screens/CLUF.h"
#include "screens/GameOverUI.h"
#include "screens/HomeUI.h"
#include "screens/MenuButton.h"
#include "screens/PauseUI.h"
#include "screens/PleaseWaitPopup.h"
#include "screens/RateThisApp.h"
#include "screens/ReviveUI.h"
#include "screens/TutoManager.h"
#include "screens/TutoMatchUI.h"
#include "screens/skins/HomeAchievementPopupUI.h"
#include "screens/skins/LockedSkinPopupUI.h"
#include "screens/skins/RewardUI.h"
#include "screens/skins/SkinsPanelUI.h"
#include "screens/skins/ThemeUI.h"

namespace hexfall {

void BotPilot::Start() {
    engine::Scene& scene = GetScene();
    gameManager = scene.FindObjectOfType<GameManager>(true);
    licence = scene.FindObjectOfType<CLUF>(true);
    home = scene.FindObjectOfType<HomeUI>(true);
    rate = scene.FindObjectOfType<RateThisApp>(true);
    reviveUI = scene.FindObjectOfType<ReviveUI>(true);
    gameOver = scene.FindObjectOfType<GameOverUI>(true);
    pause = scene.FindObjectOfType<PauseUI>(true);
    tutorial = scene.FindObjectOfType<TutoManager>(true);
    homeAchievement = scene.FindObjectOfType<HomeAchievementPopupUI>(true);
    skins = scene.FindObjectOfType<SkinsPanelUI>(true);
    lockedSkin = scene.FindObjectOfType<LockedSkinPopupUI>(true);
    pleaseWait = scene.FindObjectOfType<PleaseWaitPopup>(true);
}

engine::ui::Button* BotPilot::Named(const engine::Component* root, const std::string& name) const {
    if (!root) return nullptr;
    for (auto* button : root->GetGameObject().GetComponentsInChildren<engine::ui::Button>(true))
        if (button->GetGameObject().Name() == name) return button;
    return nullptr;
}

BotPilot::Screen BotPilot::Showing() const {
    using State = GameManager::STATE;
    // Topmost first: the licence covers the home screen, the rate prompt too.
    if (licence && licence->Displayed()) return Screen::LICENCE;
    if (pleaseWait && pleaseWait->Displayed()) return Screen::PLEASE_WAIT;
    if (rate && rate->Displayed()) return Screen::RATE;
    if (lockedSkin && lockedSkin->Displayed()) return Screen::LOCKED_SKIN;
    if (skins && skins->Shown()) return Screen::SKINS;
    if (!gameManager) return Screen::NONE;
    const State state = gameManager->State();
    if (state == State::HOME && homeAchievement) {
        // Queued announcements come one after the other, a second apart: wait for them all.
        const AchievementManager* queue = homeAchievement->AchievementsManager();
        if (homeAchievement->Displayed() || (queue && queue->HasPendingAchievments()))
            return Screen::HOME_ACHIEVEMENT;
    }
    if (state == State::HOME && home && home->Displayed()) return Screen::HOME;
    if (state == State::GAMEOVER && reviveUI && reviveUI->Offering()) return Screen::REVIVE;
    if (state == State::GAMEOVER && gameOver && gameOver->Displayed()) return Screen::GAME_OVER;
    if (state == State::PAUSE) return Screen::PAUSE;
    if (state == State::PLAYING && tutorial && tutorial->colorMatchingTuto &&
        tutorial->colorMatchingTuto->Displayed())
        return Screen::TUTO;
    return Screen::NONE;
}

void BotPilot::Update() {
    Screen screen = Showing();
    // An announcement queued where none will come by itself (won at home) does not hold PLAY.
    const bool awaitingAnnouncement =
        screen == Screen::HOME_ACHIEVEMENT && !homeAchievement->Displayed();
    announcementWait = awaitingAnnouncement ? announcementWait + 1 : 0;
    if (announcementWait > ANNOUNCEMENT_WAIT_FRAMES) screen = Screen::HOME;
    if (gameManager && gameManager->State() != GameManager::STATE::HOME) skinsVisited = false;
    if (screen == Screen::SKINS) skinsVisited = true;
    if (screen == Screen::LOCKED_SKIN) lockedOpened = true;
    if (screen != Screen::SKINS && screen != Screen::LOCKED_SKIN) {
        lockedOpened = false;
        lockedTries = 0;
    }
    if (screen != current) {
        current = screen;
        ++met[static_cast<std::size_t>(screen)];
        decided = false;
        tapped = false;
        choice = nullptr;
    }
    if (screen == Screen::NONE) return;
    if (!decided) {
        tapAnywhere = false;
        Decide(screen);
        decided = true;
        return;
    }
    if (waitFrames > 0) {
        --waitFrames;
        return;
    }
    if (tapped) {
        // The screen is still there after the tap: the tap was too early or missed; look again.
        decided = false;
        tapped = false;
        return;
    }
    if (!bot || bot->Busy()) return;
    if (choice) Tap(choice);
    if (tapAnywhere) {
        // A finger on the middle of the screen, held for two frames.
        const engine::Camera* camera = engine::Camera::Main(GetScene());
        const engine::Vec2 middle =
            camera ? engine::Vec2{camera->PixelWidth() * 0.5f, camera->PixelHeight() * 0.5f}
                   : engine::Vec2{270.0f, 480.0f};
        bot->PlayGesture({{middle, true}, {middle, true}, {middle, false}});
    }
    if (choice || tapAnywhere) {
        tapped = true;
        waitFrames = retryFrames;
    }
    choice = nullptr;
    tapAnywhere = false;
}

engine::Random& BotPilot::WaveRandom() {
    const int wave = gameManager ? gameManager->WavesCount() : 0;
    if (wave != randomWave) {
        randomWave = wave;
        random.Seed(engine::Random::DeriveSeed(
            engine::Random::StreamSeed(GetScene().RunSeed(), engine::RandomStream::BotPilot),
            static_cast<std::uint32_t>(wave)));
    }
    return random;
}

void BotPilot::Decide(Screen screen) {
    engine::Random& rng = WaveRandom();
    waitFrames = rng.Range(minThinkFrames, maxThinkFrames + 1);
    switch (screen) {
        case Screen::LICENCE:
            choice = Named(licence, "Accept");
            break;
        case Screen::HOME:
            DecideHome(rng);
            break;
        case Screen::HOME_ACHIEVEMENT:
            // Nothing to tap while the next announcement is on its way.
            if (homeAchievement->Displayed())
                choice = rng.Range(0, 2) == 0 ? homeAchievement->equipButton
                                              : homeAchievement->closeButton;
            else
                tapped = true;
            break;
        case Screen::SKINS:
            DecideSkins();
            break;
        case Screen::LOCKED_SKIN:
            choice = Named(lockedSkin, "Close");
            break;
        case Screen::PLEASE_WAIT:
            // It closes by itself when the video shows or gives up.
            break;
        case Screen::RATE: {
            const char* names[] = {"RateNow", "Later", "NoThanks"};
            choice = Named(rate, names[rng.Range(0, 3)]);
            break;
        }
        case Screen::REVIVE: {
            // Continue, leave, or let the countdown run out.
            int pick = 2;
            if (revive == Revive::ALWAYS)
                pick = 0;
            else if (revive == Revive::NEVER)
                pick = 1;
            else
                pick = rng.Range(0, 4) < 2 ? 0 : rng.Range(1, 3);
            engine::ui::Button* cont =
                reviveUI->continueButton ? reviveUI->continueButton->Button() : nullptr;
            if (pick == 0 && cont && cont->GetGameObject().ActiveInHierarchy())
                choice = cont;
            else if (pick == 1)
                choice = reviveUI->leaveButton;
            break;
        }
        case Screen::GAME_OVER:
            // Half the time a tap, otherwise the screen goes home by itself.
            tapAnywhere = rng.Range(0, 2) == 0;
            break;
        case Screen::PAUSE:
            choice = pause ? pause->playButton : nullptr;
            break;
        case Screen::TUTO:
            waitFrames += 130;  // its buttons come in after two seconds
            choice = Named(tutorial->colorMatchingTuto, "GotIt");
            break;
        case Screen::NONE:
        case Screen::COUNT:
            break;
    }
}

void BotPilot::DecideHome(engine::Random& rng) {
    const bool more = !report || static_cast<int>(report->Games().size()) < report->gamesToPlay;
    if (!more) return;
    // Now and then a look at the skins, as a player curious about what is left to win (once a
    // visit; a tap that missed is drawn for again).
    if (!skinsVisited && home->skinsButton && rng.Range(0, std::max(skinsVisitOdds, 1)) == 0) {
        choice = home->skinsButton;
        return;
    }
    // A kept run is played on, as a player back from a call would.
    const bool resumable =
        home->continueButton && home->continueButton->GetGameObject().ActiveInHierarchy();
    choice = resumable ? home->continueButton : home->playButton;
}

void BotPilot::DecideSkins() {
    // One locked theme opened per visit (a few tries while the panel comes in), then the panel
    // closes.
    if (!lockedOpened && lockedTries++ < LOCKED_TRIES) {
        for (ThemeUI* item : skins->ThemeList()) {
            if (!item || !item->IsLocked()) continue;
            choice = item->GetGameObject().GetComponent<engine::ui::Button>();
            if (choice) return;
        }
    }
    choice = skins->closeButton;
}

void BotPilot::Tap(engine::ui::Button* button) {
    if (button && bot) bot->TapButton(*button);
}

}  // namespace hexfall
