#include "app/ReplayTrace.h"

#include "engine/core/Scene.h"
#include "gameplay/BubbleGrid.h"
#include "gameplay/FieldHash.h"
#include "gameplay/GameManager.h"

namespace hexfall {

ReplayTrace::ReplayTrace(engine::Scene& scene) : scene(scene) {
    game = scene.FindObjectOfType<GameManager>(true);
    grid = scene.FindObjectOfType<BubbleGrid>(true);
    if (!game) return;
    subscriptions.emplace_back(game->OnRetry.Subscribe([this] { bursts = 0; }));
    subscriptions.emplace_back(game->OnBubbleDestroyed.Subscribe([this](Bubble*) { ++bursts; }));
    // The game in play is not in `games` yet, so with two finished its turns are numbered 3.
    subscriptions.emplace_back(game->OnEndOfTurn.Subscribe([this] {
        turns.push_back({this->scene.Clock().FrameCount(), static_cast<int>(games.size()) + 1,
                         game->WavesCount(), grid ? FieldHash(*grid) : 0});
    }));
    subscriptions.emplace_back(game->OnGameOverEnded.Subscribe([this] {
        // The result is stored before the event is raised, because listeners may read Games() at
        // once.
        games.push_back({this->scene.Clock().FrameCount(), game->WavesCount(), bursts});
        OnGameEnded.Raise();
    }));
}

}  // namespace hexfall
