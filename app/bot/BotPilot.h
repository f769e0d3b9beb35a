#pragma once
// The bot's way through the screens: it accepts the licence on a new profile, closes or equips
// the achievements announced at home, now and then looks through the skins (opening a locked
// one's popup), taps play, decides at the revive offer, waits out please-wait and the banners of
// play, taps the game-over screen or lets it time out, answers the rate prompt and the
// tutorial's buttons, and resumes a paused game, always by tapping through
// the same scripted pointer as its shots. Every choice is drawn from its own generator, seeded
// afresh at every wave from the run's seed, and every wait counts frames, so a seed gives the
// same run every time and a resumed run meets the same choices.

#include <array>
#include <string>

#include "app/cli/CommandLine.h"
#include "engine/core/Component.h"
#include "engine/core/Random.h"

namespace engine::ui {
class Button;
}

namespace hexfall {

class Bot;
class CLUF;
class GameManager;
class GameOverUI;
class HomeAchievementPopupUI;
class HomeUI;
class LockedSkinPopupUI;
class PauseUI;
class RateThisApp;
class PleaseWaitPopup;
class ReviveUI;
class RunReport;
class SkinsPanelUI;
class TutoManager;

class BotPilot : public engine::Component {
public:
    using Revive = ReviveChoice;

    Bot* bot = nullptr;
    RunReport* report = nullptr;
    Revive revive = Revive::RANDOM;
    /// Frames a player takes to read a screen before tapping, drawn in this range.
    int minThinkFrames = 20;
    int maxThinkFrames = 70;
    /// Frames after a tap before a screen that is still there is looked at again.
    int retryFrames = 90;
    /// Frames the next queued announcement at home is waited for (they come a second apart).
    static constexpr int ANNOUNCEMENT_WAIT_FRAMES = 120;

    /// What the pilot can find on top of the game.
    enum class Screen {
        NONE,
        LICENCE,
        HOME,
        HOME_ACHIEVEMENT,
        SKINS,
        LOCKED_SKIN,
        RATE,
        PLEASE_WAIT,
        REVIVE,
        GAME_OVER,
        PAUSE,
        TUTO,
        COUNT
    };
    /// How many times each screen came up in front of the pilot.
    int TimesMet(Screen screen) const { return met[static_cast<std::size_t>(screen)]; }
    /// One home visit in this many looks through the skins panel.
    int skinsVisitOdds = 3;

    /// Runs after the bot, so its taps queue behind a gesture in progress.
    int ExecutionOrder() const override { return 1001; }
    void Start() override;
    void Update() override;

private:
    Screen Showing() const;
    void DecideHome(engine::Random& rng);
    void DecideSkins();
    void Decide(Screen screen);
    void Tap(engine::ui::Button* button);
    engine::ui::Button* Named(const engine::Component* root, const std::string& name) const;
    /// The pilot's generator for the wave in play.
    engine::Random& WaveRandom();

    GameManager* gameManager = nullptr;
    CLUF* licence = nullptr;
    HomeUI* home = nullptr;
    RateThisApp* rate = nullptr;
    ReviveUI* reviveUI = nullptr;
    GameOverUI* gameOver = nullptr;
    PauseUI* pause = nullptr;
    TutoManager* tutorial = nullptr;
    HomeAchievementPopupUI* homeAchievement = nullptr;
    SkinsPanelUI* skins = nullptr;
    LockedSkinPopupUI* lockedSkin = nullptr;
    PleaseWaitPopup* pleaseWait = nullptr;

    Screen current = Screen::NONE;
    std::array<int, static_cast<std::size_t>(Screen::COUNT)> met{};
    /// This home visit already went to the skins panel; this panel visit already opened a
    /// locked skin.
    bool skinsVisited = false;
    bool lockedOpened = false;
    int lockedTries = 0;
    static constexpr int LOCKED_TRIES = 3;
    int announcementWait = 0;
    int waitFrames = 0;
    /// The button the pilot will tap once the wait is over; null to let the screen be.
    engine::ui::Button* choice = nullptr;
    bool tapAnywhere = false;
    /// A tap was made on the current screen; it is looked at again if it stays.
    bool tapped = false;
    bool decided = false;
    engine::Random random;
    /// The wave `random` was seeded for.
    int randomWave = -1;
};

}  // namespace hexfall
