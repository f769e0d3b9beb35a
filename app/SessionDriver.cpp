/*
 * Plays games back to back by reacting to the game manager's events. One tally, current, is
 * cleared when a game starts, filled by the bubble events and by Update, and copied into games
 * when the game ends. GameEnded then either schedules the next start or closes the run. With
 * quitWhenDone off, nothing is printed, gamesToPlay is ignored and the games go on without end.
 */
#include "app/SessionDriver.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/Bot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/core/Scene.h"
#include "engine/render/WorldText.h"
#include "framework/timing/Delayable.h"
#include "gameplay/GameManager.h"

namespace hexfall {

namespace {
// The pauses a player would see between games: the play button's delay, and a moment to look
// at the fallen field before the next one.
constexpr float START_DELAY = 0.5f;
constexpr float NEXT_GAME_DELAY = 1.5f;

// Nearest-rank percentile. Adding 0.5 before the cast rounds the position: for {3, 5, 8, 12} the
// median sits at 0.5 * 3 + 0.5 = 2, which gives 8, and p = 0.25 gives 1.25, cut to 1, so 5. The
// vector is taken by value, so sorting leaves the caller's order alone.
int Percentile(std::vector<int> values, double p) {
    // Without this return, size() - 1 below would wrap around to a huge index.
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}
}  // namespace

void SessionDriver::Start() {
    runStart = std::chrono::steady_clock::now();
    // With no manager nothing is subscribed or scheduled, which is why StartGame and GameEnded can
    // use the pointer unchecked.
    if (!gameManager) return;
    subscriptions.emplace_back(gameManager->OnGameOverDisplayContinue.Subscribe(
        [this] { gameManager->ContinueChooseLeave(); }));
    subscriptions.emplace_back(gameManager->OnGameOverEnded.Subscribe([this] { GameEnded(); }));
    subscriptions.emplace_back(
        gameManager->OnBubbleDestroyed.Subscribe([this](Bubble*) { ++current.bubblesBurst; }));
    subscriptions.emplace_back(
        gameManager->OnBubbleCollected.Subscribe([this](Bubble*) { ++current.bubblesCollected; }));
    Vellum::Delayable::StartWithDelay(
        GetGameObject(), START_DELAY, [this] { StartGame(); }, "first game");
}

void SessionDriver::StartGame() {
    // Cleared before Retry, so that bubbles reported during the restart count for the new game. It
    // also drops whatever Update gathered since the last game ended.
    current = {};
    gameStartFrame = Clock().FrameCount();
    gameManager->Retry();
}

void SessionDriver::Update() {
    if (!gameManager) return;
    // Keeps the highest count seen during the game, not the last one.
    current.ballsPerVolley = std::max(current.ballsPerVolley, gameManager->BallsLaunchCount());
    // The text is rebuilt only when the wave changes. shownWave starts at -1, so a count of 0 is
    // written too.
    if (waveLabel && shownWave != gameManager->WavesCount()) {
        shownWave = gameManager->WavesCount();
        waveLabel->SetText(fmt::format("WAVE {0}", shownWave));
    }
}

void SessionDriver::GameEnded() {
    current.waves = gameManager->WavesCount();
    current.frames = Clock().FrameCount() - gameStartFrame;
    games.push_back(current);
    if (quitWhenDone) {
        fmt::print(
            "game {0}/{1}: wave {2}, {3} balls per volley, {4} bubbles burst, {5} collected, {6} "
            "frames\n",
            games.size(), gamesToPlay, current.waves, current.ballsPerVolley, current.bubblesBurst,
            current.bubblesCollected, current.frames);
        // Output sent to a pipe or a file is buffered; flushing shows each game as it finishes.
        std::fflush(stdout);
    }
    // This branch schedules nothing, so play stops after the last game even when there is no host
    // to ask for the quit.
    if (quitWhenDone && static_cast<int>(games.size()) >= gamesToPlay) {
        PrintSummary();
        if (host) host->RequestQuit();
        return;
    }
    // Two delays in a row: 1.5 s until home, then 0.5 s until the start, so games are 2 s apart.
    Vellum::Delayable::StartWithDelay(
        GetGameObject(), NEXT_GAME_DELAY,
        [this] {
            gameManager->GoToHome();
            Vellum::Delayable::StartWithDelay(
                GetGameObject(), START_DELAY, [this] { StartGame(); }, "next game");
        },
        "back home");
}

void SessionDriver::PrintSummary() const {
    std::vector<int> waves;
    long frames = 0, burst = 0, collected = 0;
    int maxBalls = 0;
    for (const GameStats& g : games) {
        waves.push_back(g.waves);
        frames += g.frames;
        burst += g.bubblesBurst;
        collected += g.bubblesCollected;
        maxBalls = std::max(maxBalls, g.ballsPerVolley);
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - runStart).count();
    // The frame total adds up the games alone, while the rate divides the clock's whole frame
    // count by the time since Start, so the pauses count in the rate. With 6000 frames in games,
    // 6300 on the clock and 10 s elapsed, it prints 6000 frames and 630 frames/s.
    fmt::print(
        "summary: {0} games; waves median {1}, quartiles {2}-{3}, best {4}; "
        "up to {5} balls per volley; {6} bubbles burst, {7} collected; "
        "{8} frames in {9:.1f} s ({10:.0f} frames/s)\n",
        games.size(), Percentile(waves, 0.5), Percentile(waves, 0.25), Percentile(waves, 0.75),
        Percentile(waves, 1.0), maxBalls, burst, collected, frames, seconds,
        seconds > 0 ? static_cast<double>(Clock().FrameCount()) / seconds : 0.0);
    std::fflush(stdout);
}

}  // namespace hexfall
