#pragma once
// The launcher: its body and barrel, the next colour, the ball count and "+1" labels, the
// ready effects, the armed vignette over the backdrop, and the aiming guide with its ghost
// bubble.

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace hexfall {

class Launcher;
class SceneAssets;
struct FieldLayout;

/// `camera` carries the vignette, so that it covers the view wherever the camera looks.
/// `ballRadius` is the radius of the balls' picture: the guide turns where a ball's edge meets a
/// wall.
Launcher& BuildLauncher(engine::Scene& scene, SceneAssets& assets, const FieldLayout& layout,
                        engine::GameObject& camera, float ballRadius);

}  // namespace hexfall
