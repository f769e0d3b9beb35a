/*
 * Gathers one game's statistics at a time in current, fed by GameManager's events and a per-frame
 * look at the ball count, and files them in games when the game ends. OnRetry opens a record and
 * OnGameOverEnded closes it. Start makes the subscriptions, so gameManager must be set before it
 * runs, as must achievements, print and printTurns for the achievement lines.
 */
#include "app/report/RunReport.h"

#include <algorithm>
#include <cstdio>

#include <fmt/format.h>

#include "achievements/Achievement.h"
#include "achievements/AchievementManager.h"
#include "engine/core/Host.h"
#include "gameplay/Bubble.h"
#include "gameplay/BubbleGrid.h"
#include "gameplay/GameManager.h"

namespace hexfall {

namespace {
// Takes the list by value, so sorting leaves the caller's order alone. The position is rounded to
// the nearest entry: with four values and p 0.5, 0.5 * 3 + 0.5 gives index 2, the third smallest.
int Percentile(std::vector<int> values, double p) {
    // Must come first: size() - 1 would wrap around on an empty list.
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}
}  // namespace

void RunReport::Start() {
    runStart = std::chrono::steady_clock::now();
    if (!gameManager) return;
    // A retry discards whatever current holds; only GameEnded files a record.
    subscriptions.emplace_back(gameManager->OnRetry.Subscribe([this] {
        current = {};
        gameStartFrame = Clock().FrameCount();
        gameNumber = static_cast<int>(games.size()) + 1;
    }));
    if (achievements && print && printTurns) {
        subscriptions.emplace_back(achievements->OnAchieved.Subscribe([this](Achievement* a) {
            fmt::print("achievement {0}: {1}\n", gameNumber, a->name);
        }));
    }
    subscriptions.emplace_back(
        gameManager->OnGameOverChooseContinue.Subscribe([this] { current.revived = true; }));
    subscriptions.emplace_back(gameManager->OnGameOverEnded.Subscribe([this] { GameEnded(); }));
    subscriptions.emplace_back(gameManager->OnGoToHome.Subscribe([this] {
        // The game that just ended is already in games here, because GameEnded files it before the
        // game-over screen goes home.
        if (quitWhenDone && static_cast<int>(games.size()) >= gamesToPlay && host)
            host->RequestQuit();
    }));
    subscriptions.emplace_back(gameManager->OnMultiballUpdated.Subscribe([this] {
        if (gameManager->BoosterActivated()) ++current.boosterUses;
    }));
    subscriptions.emplace_back(gameManager->OnEndOfTurn.Subscribe([this] { TurnEnded(); }));
    subscriptions.emplace_back(
        gameManager->OnBubbleDestroyed.Subscribe([this](Bubble*) { ++current.bubblesBurst; }));
    subscriptions.emplace_back(
        gameManager->OnBubbleCollected.Subscribe([this](Bubble*) { ++current.bubblesCollected; }));
}

void RunReport::Update() {
    // The largest count seen is kept, so a later drop does not lower the game's figure.
    if (gameManager && gameManager->State() == GameManager::STATE::PLAYING)
        current.ballsPerVolley = std::max(current.ballsPerVolley, gameManager->BallsLaunchCount());
}

void RunReport::TurnEnded() const {
    if (!print || !printTurns) return;
    int filled = 0;
    int cells = 0;
    if (bubbleGrid) {
        cells = bubbleGrid->Rows() * bubbleGrid->Columns();
        // Null entries are cells without a bubble: 30 bubbles in 120 cells print as fill 0.250.
        for (const Bubble* b : bubbleGrid->Bubbles()) filled += b ? 1 : 0;
    }
    const double fill = cells > 0 ? static_cast<double>(filled) / cells : 0.0;
    fmt::print("turn {0}: wave {1}, {2} balls per volley, fill {3:.3f}\n", games.size() + 1,
               gameManager->WavesCount(), gameManager->BallsLaunchCount(), fill);
}

void RunReport::GameEnded() {
    current.waves = gameManager->WavesCount();
    current.frames = Clock().FrameCount() - gameStartFrame;
    // Filed before printing, so games.size() below is the number of the game that just ended.
    games.push_back(current);
    if (print) {
        fmt::print(
            "game {0}/{1}: wave {2}, {3} balls per volley, {4} bubbles burst, {5} collected, "
            "{6}, {7} frames\n",
            games.size(), gamesToPlay, current.waves, current.ballsPerVolley, current.bubblesBurst,
            current.bubblesCollected, current.revived ? "revived" : "no revive", current.frames);
        std::fflush(stdout);
    }
    if (print && printTurns)
        fmt::print("boosters {0}: {1} uses\n", games.size(), current.boosterUses);
    // Equality rather than at least: the summary prints once, even if play goes on past
    // gamesToPlay.
    if (print && static_cast<int>(games.size()) == gamesToPlay) PrintSummary();
}

void RunReport::PrintSummary() const {
    std::vector<int> waves;
    long frames = 0, burst = 0, collected = 0;
    int maxBalls = 0, revives = 0;
    for (const GameStats& g : games) {
        waves.push_back(g.waves);
        frames += g.frames;
        burst += g.bubblesBurst;
        collected += g.bubblesCollected;
        maxBalls = std::max(maxBalls, g.ballsPerVolley);
        revives += g.revived ? 1 : 0;
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - runStart).count();
    // The frame total adds up the games' own frames, while the rate divides the clock's whole
    // frame count by the time since Start, so frames outside games count in the rate only.
    fmt::print(
        "summary: {0} games; waves median {1}, quartiles {2}-{3}, best {4}; "
        "up to {5} balls per volley; {6} bubbles burst, {7} collected; {8} revives; "
        "{9} frames in {10:.1f} s ({11:.0f} frames/s)\n",
        games.size(), Percentile(waves, 0.5), Percentile(waves, 0.25), Percentile(waves, 0.75),
        Percentile(waves, 1.0), maxBalls, burst, collected, revives, frames, seconds,
        seconds > 0 ? static_cast<double>(Clock().FrameCount()) / seconds : 0.0);
    std::fflush(stdout);
}

}  // namespace hexfall
