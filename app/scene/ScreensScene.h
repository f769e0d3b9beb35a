#pragma once
// The screens around play, built into the game scene: home, the in-game layer, pause, revive,
// game over, the tutorial hints, the licence panel, the rate prompt and the please-wait popup.

namespace engine {
class Scene;
struct Platform;
}  // namespace engine

namespace hexfall {

class SceneAssets;
class UIManager;

/// Where the field sits, so the in-game bands frame it.
struct FieldFrame {
    float width = 0.0f;
    float height = 0.0f;
    float centreY = 0.0f;
    float pitchY = 0.0f;
    /// The width the camera fits on the reference screen.
    float viewWidth = 0.0f;
};

/// Builds every screen; returns the UI manager the bootstrapper binds.
UIManager& BuildScreens(engine::Scene& scene, SceneAssets& assets, engine::Platform& platform,
                        const FieldFrame& field);

}  // namespace hexfall
