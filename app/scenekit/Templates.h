#pragma once
// The scene's template objects: bubbles, multiplier bubbles, balls, guide dots and decrease
// texts. The pool makes its working copies from them. The game, the scene tests and the
// benchmarks all build from these, so what they exercise is what the player sees.

#include <functional>

#include "engine/core/GameObject.h"

namespace engine {
class Scene;
class Transform;
}  // namespace engine

namespace hexfall {

class Bubble;
class MultiplierBubble;
class SceneAssets;

namespace TemplateNames {
inline constexpr const char* BUBBLE = "Bubble";
inline constexpr const char* MULTIPLIER_BUBBLE = "MultiplierBubble";
inline constexpr const char* BOMB = "Bomb";
inline constexpr const char* LAUNCHER_DOT = "LauncherDot";
inline constexpr const char* DECREASE_TEXT = "DecreaseText";
}  // namespace TemplateNames

/// The sizes the templates are built at, world units.
struct TemplateSizes {
    /// The grid's column pitch: a bubble's diameter.
    float bubblePitch = 0.8f;
    float ballRadius = 0.36f;
    /// World units per second.
    float ballSpeed = 17.0f;

    /// The ball's picture is a little larger than its radius: what a player sees of it.
    float BallPictureDiameter() const { return ballRadius * 1.1f; }
};

/// The sizes of the shipped tuning: the launcher's ball, and bubbles of `bubblePitch`.
TemplateSizes TunedTemplateSizes(SceneAssets& assets, float bubblePitch);

/// Registers every template; `assets` must live as long as the scene.
void RegisterTemplates(engine::Scene& scene, SceneAssets& assets, const TemplateSizes& sizes);

/// A bubble as the templates build it, of `pitch` world units, under `parent`; `addBubble` puts
/// the bubble component (Bubble or a kind of it) on the root, after its body and parts.
Bubble& BuildBubble(engine::Scene& scene, engine::Transform* parent, SceneAssets& assets,
                    float pitch, const std::function<Bubble&(engine::GameObject&)>& addBubble);

template <class B>
B& BuildBubble(engine::Scene& scene, engine::Transform* parent, SceneAssets& assets, float pitch) {
    return static_cast<B&>(
        BuildBubble(scene, parent, assets, pitch,
                    [](engine::GameObject& root) -> Bubble& { return root.AddComponent<B>(); }));
}

/// A multiplier bubble as its template builds it: a bubble with its bonus ball over the number.
MultiplierBubble& BuildMultiplierBubble(engine::Scene& scene, engine::Transform* parent,
                                        SceneAssets& assets, float pitch);

}  // namespace hexfall
