#pragma once
// The daily challenge in the scene: the challenge itself, its button and status line on the
// home screen, and the tag shown on the field while a daily is played.

namespace engine {
class Scene;
}

namespace hexfall {

class DailyChallenge;
class GameManager;
class SceneAssets;
class SocialManager;
struct AppContext;

DailyChallenge& BuildDaily(engine::Scene& scene, SceneAssets& assets, AppContext& context,
                           GameManager& gameManager, SocialManager* social);

}  // namespace hexfall
