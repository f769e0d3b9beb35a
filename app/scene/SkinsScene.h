#pragma once
// The skins side of the scene: the skins registry with its items, the achievement registry, the
// theme on the scene's objects, and the shape marks of the colour-blind theme.

namespace engine {
class Scene;
}

namespace hexfall {

class AchievementManager;
class SceneAssets;
class SkinSelection;
class SkinsPanelUI;

struct SkinsSceneParts {
    SkinSelection* selection = nullptr;
    SkinsPanelUI* panel = nullptr;
    AchievementManager* achievements = nullptr;
};

/// Builds the registries and puts the theme on the objects already in the scene; call it after
/// they are made.
SkinsSceneParts BuildSkinsScene(engine::Scene& scene, SceneAssets& assets);

}  // namespace hexfall
