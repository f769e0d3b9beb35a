#pragma once
// Temporary: drives the sessions until the home, revive and game-over screens exist. It starts
// a game at launch, takes the leave path at a game over, and starts the next game; headless it
// prints one progress line per game and a summary, and ends the run after the last game.

#include <chrono>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Host;
class WorldText;
}  // namespace engine

namespace hexfall {

class Bot;
class GameManager;

class SessionDriver : public engine::Component {
public:
    GameManager* gameManager = nullptr;
    Bot* bot = nullptr;
    engine::Host* host = nullptr;
    /// The wave counter at the top of the field.
    engine::WorldText* waveLabel = nullptr;
    int gamesToPlay = 1;
    bool quitWhenDone = false;

    struct GameStats {
        int waves = 0;
        int ballsPerVolley = 0;
        int bubblesBurst = 0;
        int bubblesCollected = 0;
        long frames = 0;
    };
    const std::vector<GameStats>& Games() const { return games; }

    void Start() override;
    void Update() override;

private:
    void StartGame();
    void GameEnded();
    void PrintSummary() const;

    std::vector<GameStats> games;
    GameStats current;
    long gameStartFrame = 0;
    int shownWave = -1;
    std::chrono::steady_clock::time_point runStart;
    std::vector<engine::ScopedSubscription> subscriptions;
};

}  // namespace hexfall
