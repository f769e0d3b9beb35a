#pragma once
// The bot's way through the screens: it accepts the licence on a new profile, taps play at
// home, decides at the revive offer, taps the game-over screen or lets it time out, answers the
// rate prompt and the tutorial's buttons, and resumes a paused game, always by tapping through
// the same scripted pointer as its shots. Every choice is drawn from its own generator, seeded
// afresh at every wave from the run's seed, and every wait counts frames, so a seed gives the
// same run every time and a resumed run meets the same choices.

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
class HomeUI;
class PauseUI;
class RateThisApp;
class ReviveUI;
class RunReport;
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
    static constexpr int RETRY_FRAMES = 90;

    /// Runs after the bot, so its taps queue behind a gesture in progress.
    int ExecutionOrder() const override { return 1001; }
    void Start() override;
    void Update() override;

private:
    /// What the pilot is waiting to do, and on which screen.
    enum class Screen { NONE, LICENCE, HOME, RATE, REVIVE, GAME_OVER, PAUSE, TUTO };
    Screen Showing() const;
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

    Screen current = Screen::NONE;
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
