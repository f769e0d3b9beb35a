/*
 * Turns the game's events into lists that grow with the run, each entry stamped with the scene
 * clock's frame. The subscriptions made in the constructor fill the turns and games by themselves,
 * while the views depend on the owner calling EndFrame.
 */
#include "app/replay/ReplayTrace.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/render/RenderSystem.h"
#include "gameplay/FieldHash.h"
#include "gameplay/GameManager.h"

namespace hexfall {

ReplayTrace::ReplayTrace(engine::Scene& scene) : scene(scene) {
    game = scene.FindObjectOfType<GameManager>(true);
    // Without a GameManager nothing is subscribed, so turns and games stay empty, but EndFrame
    // still notes views.
    if (!game) return;
    subscriptions.emplace_back(game->OnRetry.Subscribe([this] { bursts = 0; }));
    subscriptions.emplace_back(game->OnBubbleDestroyed.Subscribe([this](Bubble*) { ++bursts; }));
    subscriptions.emplace_back(game->OnEndOfTurn.Subscribe([this] {
        const RunState run = game->Run();
        // The running game is not in games yet, hence the plus one: turns of the first game carry
        // 1.
        turns.push_back({this->scene.Clock().FrameCount(), static_cast<int>(games.size()) + 1,
                         run.wavesCount, FieldHash(run)});
    }));
    subscriptions.emplace_back(game->OnGameOverEnded.Subscribe([this] {
        games.push_back({this->scene.Clock().FrameCount(), game->WavesCount(), bursts});
        OnGameEnded.Raise();
    }));
}

void ReplayTrace::EndFrame() {
    const auto* render = scene.GetSystem<engine::RenderSystem>();
    if (!render) return;
    const engine::Vec2 size = render->ScreenSize();
    const ReplayView now{scene.Clock().FrameCount(), static_cast<int>(std::lround(size.x)),
                         static_cast<int>(std::lround(size.y))};
    if (!views.empty() && views.back().width == now.width && views.back().height == now.height)
        return;
    views.push_back(now);
}

}  // namespace hexfall
