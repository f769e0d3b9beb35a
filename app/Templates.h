#pragma once
// The scene's template objects: bubbles, multiplier bubbles, balls, guide dots and decrease
// texts. The pool makes its working copies from them.

namespace engine {
class Scene;
}

namespace hexfall {

class SceneAssets;

namespace TemplateNames {
inline constexpr const char* BUBBLE = "Bubble";
inline constexpr const char* MULTIPLIER_BUBBLE = "MultiplierBubble";
inline constexpr const char* BOMB = "Bomb";
inline constexpr const char* LAUNCHER_DOT = "LauncherDot";
inline constexpr const char* DECREASE_TEXT = "DecreaseText";
}  // namespace TemplateNames

/// Registers every template; `assets` must live as long as the scene.
void RegisterTemplates(engine::Scene& scene, SceneAssets& assets, float bubblePitch);

}  // namespace hexfall
