#pragma once
// Counts the games of a run as they end through the real screens, prints one line per game and
// a summary when the run ends, and ends the run after the games asked for. With the turn lines
// it also prints each achievement as it is won, with the game that won it (the balance report's
// "games needed").

#include <chrono>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Host;
}

namespace hexfall {

class AchievementManager;
class BubbleGrid;
class GameManager;

class RunReport : public engine::Component {
public:
    GameManager* gameManager = nullptr;
    engine::Host* host = nullptr;
    int gamesToPlay = 1;
    /// Print the lines (headless runs and watched bot runs).
    bool print = false;
    /// With `print`, a line at every end of turn as well; it reads the field from `bubbleGrid`.
    bool printTurns = false;
    BubbleGrid* bubbleGrid = nullptr;
    /// With `printTurns`, whose achievements to print as they are won; none without it.
    AchievementManager* achievements = nullptr;
    /// Quit once the games are played and their game-over screen has gone home.
    bool quitWhenDone = false;

    struct GameStats {
        int waves = 0;
        int ballsPerVolley = 0;
        int bubblesBurst = 0;
        int bubblesCollected = 0;
        bool revived = false;
        int boosterUses = 0;
        long frames = 0;
    };
    const std::vector<GameStats>& Games() const { return games; }

    void Start() override;
    void Update() override;

private:
    void GameEnded();
    void TurnEnded() const;
    void PrintSummary() const;

    std::vector<GameStats> games;
    GameStats current;
    /// The game being played, or the last one ended: 1 for the first, 0 before any.
    int gameNumber = 0;
    long gameStartFrame = 0;
    std::chrono::steady_clock::time_point runStart;
    std::vector<engine::ScopedSubscription> subscriptions;
};

}  // namespace hexfall
