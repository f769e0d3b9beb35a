#pragma once
// The scene's developer console (its canvas, panel, commands and, with --console-stdin, the
// script read from standard input) and the home screen's more-games corner button.

namespace engine {
class GameObject;
class Scene;
class Transform;
}  // namespace engine

namespace hexfall {

struct AppContext;
class MultiplierBooster;
class SceneAssets;

/// The console on a canvas of its own, over everything; its commands reach the session and the
/// services through the container, and hide it unless the session is a debug build.
/// `booster` is what "booster_fill" fills (may be null).
engine::GameObject& BuildDebugConsole(engine::Scene& scene, SceneAssets& assets,
                                      const AppContext& context, MultiplierBooster* booster);

/// The more-games button in the top right corner of `parent` (a full-screen UI element).
engine::GameObject& BuildMoreGamesButton(engine::Scene& scene, SceneAssets& assets,
                                         engine::Transform& parent);

}  // namespace hexfall
