/*
 * Finds the scene's GameManager and walks its grid once, counting the bubbles and adding up their
 * current resistance for the line.
 */
#include "app/report/RunStatus.h"

#include <fmt/format.h>

#include "engine/core/Scene.h"
#include "gameplay/Bubble.h"
#include "gameplay/BubbleGrid.h"
#include "gameplay/GameManager.h"

namespace hexfall {

std::string RunStatusLine(const engine::Scene& scene, long frames) {
    const GameManager* game = scene.FindObjectOfType<GameManager>(true);
    if (!game) return fmt::format("frame {0}: no game", frames);
    int bubbles = 0;
    long resistance = 0;
    if (const BubbleGrid* grid = game->BubbleGrid()) {
        for (const Bubble* bubble : grid->Bubbles()) {
            // A null entry adds to neither total; with no grid at all, both are reported as 0.
            if (!bubble) continue;
            ++bubbles;
            resistance += bubble->CurrentResistance();
        }
    }
    return fmt::format("frame {0}: wave {1}, {2} balls per volley, {3} bubbles, resistance {4}",
                       frames, game->WavesCount(), game->BallsLaunchCount(), bubbles, resistance);
}

}  // namespace hexfall
