#pragma once
// The one game scene: services, the field with its walls and bubble container, the launcher
// with its trajectory and guide dots, the collector and danger zone, the camera, the booster,
// the pools, the screens, and the run's report and bot.

namespace engine {
class Scene;
}

namespace hexfall {

struct AppContext;

/// Builds everything inside one scene build, so every creation step sees the whole scene.
void BuildGameScene(engine::Scene& scene, AppContext& context);

}  // namespace hexfall
