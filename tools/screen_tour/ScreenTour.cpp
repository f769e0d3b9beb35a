// Writes a picture of every screen of the game into a folder: a headless run of the real scene,
// drawn in software, led from screen to screen by taps and by the bot's shots. Used by
// tools/screens.sh.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "achievements/AchievementManager.h"
#include "app/bot/Bot.h"
#include "app/bot/BotPilot.h"
#include "app/cli/CommandLine.h"
#include "app/run/GameApp.h"
#include "app/scene/GameScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/log/StderrSink.h"
#include "engine/platform/FakePlatform.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Button.h"
#include "framework/pool/ObjectPool.h"
#include "gameplay/Bomb.h"
#include "gameplay/Bubble.h"
#include "gameplay/BubbleGrid.h"
#include "gameplay/BubblesCollector.h"
#include "gameplay/GameManager.h"
#include "gameplay/Launcher.h"
#include "gameplay/MultiplierBooster.h"
#include "gameplay/MultiplierBubble.h"
#include "gameplay/Profile.h"
#include "services/social/SocialManager.h"
#include "screens/SettingsUI.h"
#include "screens/CLUF.h"
#include "screens/GameOverUI.h"
#include "screens/HomeUI.h"
#include "screens/InGameUI.h"
#include "screens/MenuButton.h"
#include "screens/NewColorUI.h"
#include "screens/PauseUI.h"
#include "screens/PleaseWaitPopup.h"
#include "screens/RateThisApp.h"
#include "screens/ReviveUI.h"
#include "screens/TutoManager.h"
#include "screens/TutoUI.h"
#include "screens/skins/BallUI.h"
#include "screens/skins/HomeAchievementPopupUI.h"
#include "screens/skins/LockedSkinPopupUI.h"
#include "screens/skins/SkinsPanelUI.h"
#include "services/ads/AdsManager.h"

namespace {

using namespace hexfall;

class Tour {
public:
    Tour(std::filesystem::path folder, std::string language) : folder(std::move(folder)) {
        options.language = std::move(language);
        options.headless = true;
        options.bot = true;
        options.games = 100;
        options.seed = 11;
        engine::HostSettings settings;
        settings.seed = options.seed;
        host = std::make_unique<engine::Host>(settings);
        AddEngineSystems(*host, options);
        view = platform.View();
        context = std::make_unique<AppContext>(AppContext{options, view, *host, true});
        host->GetScene().Build([&](engine::Scene& s) { BuildGameScene(s, *context); });
        engine::Scene& scene = host->GetScene();
        gm = scene.FindObjectOfType<GameManager>(true);
        profile = scene.FindObjectOfType<Profile>(true);
        bot = scene.FindObjectOfType<Bot>(true);
        // The tour leads; the bot only shoots when asked to.
        scene.FindObjectOfType<BotPilot>(true)->SetEnabled(false);
        bot->SetEnabled(false);
        profile->Data().highScore = 6;
        profile->Data().gamePlayed = 4;
    }

    template <class T>
    T* Find() {
        return host->GetScene().FindObjectOfType<T>(true);
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) host->RunFrame();
    }
    bool RunUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            host->RunFrame();
        }
        return done();
    }
    void Shot(const std::string& name) {
        auto* render = host->GetScene().GetSystem<engine::RenderSystem>();
        const std::string path = (folder / (name + ".png")).string();
        render->RequestScreenshot(path, 0);
        Run(2);
        std::printf("%s %s\n", render->LastScreenshotOk() ? "wrote" : "FAILED", path.c_str());
        ok = ok && render->LastScreenshotOk();
    }
    void Tap(engine::ui::Button* button) {
        if (!button) return;
        bot->SetEnabled(true);
        bot->TapButton(*button);
        Run(4);
        bot->SetEnabled(false);
    }
    void Play(bool on) { bot->SetEnabled(on); }
    /// The scripted input the bot also drives, for key presses.
    engine::ScriptedInputSource& Keys() {
        return *dynamic_cast<engine::ScriptedInputSource*>(
            host->GetScene().GetSystem<engine::InputSystem>()->Source());
    }

    int Go() {
        // Start-up: the licence over the home screen.
        Run(90);
        Shot("licence");
        auto* licence = Find<CLUF>();
        for (auto* b : licence->GetGameObject().GetComponentsInChildren<engine::ui::Button>())
            if (b->GetGameObject().Name() == "Accept") Tap(b);
        Run(40);
        Shot("home");
        Keys().PressKey(engine::Key::Tab);
        Run(15);
        Shot("home_focus");
        // The game services' leaderboard by keys: the focus on its close, Escape closes it.
        Find<SocialManager>()->ShowLeaderboard();
        Run(30);
        Shot("leaderboard_focus");
        Keys().PressKey(engine::Key::Escape);
        Run(30);

        // A game: the start hint, then the hints of a new colour and of another colour's hit.
        auto* home = Find<HomeUI>();
        Tap(home->playButton);
        auto* tuto = Find<TutoManager>();
        auto* grid = Find<BubbleGrid>();
        RunUntil([&] { return tuto->startTuto->Displayed(); }, 600);
        Run(30);
        Shot("tuto_start");
        Keys().PadDown(engine::PadButton::LeftShoulder).NextFrame().PadUp(engine::PadButton::LeftShoulder);
        Run(5);
        Shot("tuto_start_pad");
        // A new colour enters the field: its banner, and the colour lesson, whose buttons come
        // in two seconds later.
        grid->OnColorNewToGame.Raise(engine::Color(0.33f, 0.88f, 0.62f));
        grid->OnNewColorAdded.Raise(engine::Color(0.33f, 0.88f, 0.62f));
        Run(40);
        Shot("new_colour");
        Run(40);
        Shot("tuto_match_first");
        Run(90);
        Shot("tuto_match");
        tuto->colorMatchingTuto->Hide();
        tuto->notMatchingColorWaveCount = 1;
        grid->BubbleHit(false);
        gm->EndOfTurn();
        Run(60);
        Shot("tuto_other_colour");
        tuto->notMatchingColorTuto->Hide();

        // Some turns of play, then pause and the new-best banner.
        Play(true);
        RunUntil([&] { return gm->WavesCount() >= 9; }, 3000);
        Play(false);
        RunUntil([&] { return Find<Launcher>()->Active(); }, 600);
        Run(10);
        Shot("hud");
        // The same by keys, then by a pad: the keycaps say what presses what.
        Keys().PressKey(engine::Key::Left);
        Run(10);
        Shot("hud_keys");
        Keys().PadAxisTo(engine::PadAxis::LeftX, -0.5f).NextFrame().PadAxisTo(engine::PadAxis::LeftX, 0.0f);
        Run(10);
        Shot("hud_pad");
        // The booster: filling, full and usable, then armed for the next volley, then put back.
        auto* booster = Find<MultiplierBooster>();
        BoosterFilling(*booster);
        booster->ManualFill();
        Run(20);
        Shot("booster_ready");
        Tap(booster->button);
        Run(15);
        Shot("booster_armed");
        Tap(booster->button);
        Run(5);
        PayoffShots();
        Tap(Find<InGameUI>()->pauseButton);
        Run(30);
        Shot("pause");
        Keys().PressPad(engine::PadButton::DpadDown);
        Run(20);
        Shot("pause_pad");
        // The settings over the paused game, then the same with the keyboard's focus on them.
        Tap(Find<PauseUI>()->settingsButton);
        Run(30);
        Shot("settings");
        Keys().PressKey(engine::Key::Down).NextFrame().NextFrame().PressKey(engine::Key::Down);
        Run(20);
        Shot("settings_focus");
        Tap(Find<SettingsUI>()->closeButton);
        Run(30);
        Tap(Find<PauseUI>()->playButton);
        Run(40);
        Find<InGameUI>()->NewBest();
        Run(25);
        Shot("new_best");

        // The end of the run: the revive offer, declined, then the results.
        Run(200);
        auto* revive = Find<ReviveUI>();
        Find<AdsManager>()->DebugDeactivateInternetConnection(
            AdsManager::DEBUG_STATE::FORCE_INTERNET);
        gm->GameOver();
        gm->DisplayContinue();
        RunUntil([&] { return revive->Offering(); }, 1200);
        Run(60);
        Shot("revive");
        Tap(revive->leaveButton);
        RunUntil([&] { return Find<GameOverUI>()->Displayed(); }, 2400);
        Run(40);
        Shot("game_over");

        // Back home: the rate prompt after the fifth game, and the wait for a video.
        RunUntil([&] { return gm->State() == GameManager::STATE::HOME; }, 1200);
        Run(60);
        Shot("rate");
        Find<RateThisApp>()->RemindMeLater();
        Run(30);
        Find<AdsManager>()->OnAdsRewardRequest.Raise(AdsManager::LocationList::unlock_theme_iv,
                                                     "tour");
        Run(20);
        Shot("please_wait");
        SkinsShots();
        return ok ? 0 : 1;
    }

private:
    /// The booster a third full: the ring shows how far, and no halo says "now".
    void BoosterFilling(MultiplierBooster& booster) {
        // The new colour's announcement has had its say.
        auto* announce = &Find<NewColorUI>()->GetGameObject();
        RunUntil([&] { return !announce->ActiveSelf(); }, 600);
        booster.ResetBooster();
        Bubble* any = nullptr;
        for (Bubble* b : Find<BubbleGrid>()->Bubbles())
            if (b && !any) any = b;
        const int third = std::max(1, booster.bubblesScoreCount / 3);
        while (any && booster.CurrentScore() < third) booster.GameManagerOnBubbleDestroyed(any);
        Run(20);
        Shot("booster_not_ready");
    }

    /// A turn's payoff, played out on the field as it stands: the fullest row with bubbles
    /// under it bursts as one group (its ring, then its shards, and the camera's kick), what
    /// hung from it falls and is caught with its "+N", and a bonus ball that flew in during
    /// the turn goes into the count with its "+1" at the turn's end.
    void PayoffShots() {
        Run(60);  // the booster's own absorptions are over
        auto* grid = Find<BubbleGrid>();
        auto* launcher = Find<Launcher>();
        auto* collector = Find<BubblesCollector>();
        const int columns = grid->Columns();
        auto countRow = [&](int row) {
            int n = 0;
            for (int c = 0; c < columns; ++c) n += grid->GetBubbleAt(row * columns + c) ? 1 : 0;
            return n;
        };
        int burstRow = -1, best = -1;
        for (int row = 0; row + 1 < grid->Rows(); ++row) {
            int below = 0;
            for (int r = row + 1; r < grid->Rows(); ++r) below += countRow(r);
            // A full row over a handful of bubbles: a big burst and a catch that reads.
            const int score = countRow(row) >= 6 && below >= 3 ? 100 - std::abs(below - 6) : -1;
            if (score > best) best = score, burstRow = row;
        }
        if (burstRow < 0) {
            std::printf("FAILED: no row to burst\n");
            ok = false;
            return;
        }
        launcher->SetActive(false);
        const engine::Color colour =
            grid->bubbleColors.empty() ? engine::Color::White() : grid->bubbleColors.front();
        engine::Vec3 groupAt;
        bool any = false;
        for (int c = 0; c < columns; ++c) {
            const int index = burstRow * columns + c;
            Bubble* b = grid->GetBubbleAt(index);
            if (!b) continue;
            b->Init(grid->GetNeighborsIndexes(index), grid, index, BubbleWeight{colour, 1});
            b->SetCurrentResistance(1);
            b->DoDecrementBubble(true);
            grid->AddCandidateToDetach(b);
            if (!any) groupAt = b->GetTransform().Position();
            any = true;
        }
        int bursts = 0, caught = 0;
        auto burstSub = gm->OnBubbleDestroyed.Subscribe([&](Bubble*) { ++bursts; });
        auto catchSub = collector->OnBubbleCollected.Subscribe([&](Bubble*) { ++caught; });
        // No new line this turn: the shots show this turn's payoff alone.
        const int linesEvery = grid->newLineEndOfTurnCount;
        grid->newLineEndOfTurnCount = 1000;
        grid->CheckDetach();
        RunUntil([&] { return bursts > 0; }, 120);
        Run(1);
        Shot("burst");
        Run(5);
        Shot("burst_shards");
        RunUntil([&] { return caught > 0; }, 300);
        Run(10);
        Shot("catch");
        RunUntil([&] { return launcher->Active(); }, 600);
        grid->newLineEndOfTurnCount = linesEvery;

        // A bonus ball flies from the field to its place by the count, as a multiplier
        // bubble's burst sends it, and is taken into the count.
        auto* pool = Vellum::ObjectPool::Instance(host->GetScene());
        Bomb* bonus = pool->GetAvailable<Bomb>(MultiplierBubble::MULTIPLIER_BUBBLE, true);
        if (!bonus) {
            std::printf("FAILED: no bonus ball\n");
            ok = false;
            return;
        }
        bonus->GetTransform().SetPosition(groupAt);
        gm->UpdateBallsCount();
        launcher->AddPendingBomb(bonus, engine::Color::White());
        Run(45);
        Shot("plus_one_gathered");
        launcher->LaunchConsumeBalls();
        auto* plusOne = &launcher->plusOneText->GetGameObject();
        RunUntil([&] { return plusOne->ActiveSelf(); }, 600);
        Run(8);
        Shot("plus_one_flying");
        Run(6);
        Shot("plus_one_landed");
        Run(60);
    }

    /// The skins panel on each tab, a locked skin's popup, both achievement popups, and the
    /// game in three themes, the colour-blind one among them.
    void SkinsShots() {
        RunUntil([&] { return !Find<PleaseWaitPopup>()->Displayed(); }, 1200);
        auto* home = Find<HomeUI>();
        auto* panel = Find<SkinsPanelUI>();
        auto* registry = Find<AchievementManager>();
        // The home popup is made for each announcement: never kept across frames.
        auto homePopup = [&] { return Find<HomeAchievementPopupUI>(); };
        auto popupShown = [&] {
            HomeAchievementPopupUI* popup = homePopup();
            return popup && popup->Displayed();
        };
        // Skins won so far (the fifth game's) are announced at home: close them one by one.
        auto closeAnnouncements = [&] {
            RunUntil(
                [&] {
                    if (popupShown()) homePopup()->Hide();
                    return !registry->HasPendingAchievments() && !popupShown();
                },
                900);
            Run(60);
        };
        closeAnnouncements();
        Tap(home->skinsButton);
        Run(60);
        Shot("skins_themes");
        panel->SelectCategory(1);
        Run(30);
        Shot("skins_balls");
        for (BallUI* item : panel->BallList())
            if (item->IsLocked() && item->SkinName() == "Star") item->Clicked();
        Run(30);
        Shot("skins_locked_popup");
        panel->lockedSkinPopup->Hide();
        panel->SelectCategory(0);
        Run(20);
        Tap(panel->closeButton);
        Run(60);

        // A best wave reached in play is announced at once; the home popup follows.
        Tap(home->playButton);
        RunUntil([&] { return Find<Launcher>()->Active(); }, 600);
        registry->Find(0)->DebugAchieve();
        Run(30);
        Shot("achievement_banner");
        Run(200);
        gm->GoToHome();
        RunUntil(popupShown, 300);
        Run(30);
        Shot("achievement_home_popup");
        if (popupShown()) homePopup()->Equip();
        closeAnnouncements();

        const std::pair<int, const char*> themes[] = {
            {3, "game_ocean"}, {1, "game_daylight"}, {8, "game_clear_sight"}};
        for (const auto& [id, name] : themes) {
            panel->UnlockTheme(id);
            panel->EquipTheme(id);
            Tap(home->playButton);
            RunUntil([&] { return Find<Launcher>()->Active(); }, 600);
            Play(true);
            RunUntil([&] { return gm->WavesCount() >= 6; }, 3000);
            Play(false);
            Run(30);
            Shot(name);
            gm->GoToHome();
            closeAnnouncements();
        }
        // Home in the middle of a run: the run waits behind continue, beside play.
        Run(60);
        Shot("home_continue");
    }

    std::filesystem::path folder;
    Options options;
    engine::FakePlatform platform;
    engine::Platform view;
    std::unique_ptr<engine::Host> host;
    std::unique_ptr<AppContext> context;
    GameManager* gm = nullptr;
    Profile* profile = nullptr;
    Bot* bot = nullptr;
    bool ok = true;
};

}  // namespace

int main(int argc, char** argv) {
    const bool withLanguage = argc == 4 && std::string(argv[2]) == "--lang";
    if (argc != 2 && !withLanguage) {
        std::fprintf(stderr, "usage: %s FOLDER [--lang CODE]\n", argv[0]);
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(argv[1], error);
    if (error) {
        std::fprintf(stderr, "cannot make %s: %s\n", argv[1], error.message().c_str());
        return 1;
    }
    engine::ScopedLogSink console(
        std::make_shared<engine::StderrSink>(engine::LogSeverity::Warning));
    return Tour(argv[1], withLanguage ? argv[3] : "").Go();
}
