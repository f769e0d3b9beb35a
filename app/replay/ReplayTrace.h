#pragma once
// What a run reaches, in the terms a replay checks: the field and the wave at every end of
// turn, the wave and bursts of every game that ends, and the size of the view it ran in. A
// recording keeps it in the file; a playback gathers it again and compares.

#include <vector>

#include "app/replay/ReplayFile.h"
#include "engine/core/Event.h"

namespace engine {
class Scene;
}

namespace hexfall {

class GameManager;

class ReplayTrace {
public:
    /// Follows the scene's session; the scene must outlive this object.
    explicit ReplayTrace(engine::Scene& scene);

    /// After every frame: notes the view's size when it changed.
    void EndFrame();

    const std::vector<ReplayView>& Views() const { return views; }
    const std::vector<ReplayTurn>& Turns() const { return turns; }
    const std::vector<ReplayGame>& Games() const { return games; }
    /// Raised when a game has ended and its result is in Games().
    engine::Event<> OnGameEnded;

private:
    const engine::Scene& scene;
    GameManager* game = nullptr;
    std::vector<ReplayView> views;
    std::vector<ReplayTurn> turns;
    std::vector<ReplayGame> games;
    int bursts = 0;
    std::vector<engine::ScopedSubscription> subscriptions;
};

}  // namespace hexfall
