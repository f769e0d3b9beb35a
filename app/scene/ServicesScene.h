#pragma once
// The scene's services: the session, the difficulty, the profile, sound, the frame-rate log,
// ads, game services, the object pools and the tween runner, all on one "Services" object.

namespace engine {
class Scene;
}

namespace hexfall {

struct AppContext;
class AdsManager;
class AverageFpsLogger;
class GameBalance;
class GameManager;
class Profile;
class SceneAssets;
class SocialManager;
class SoundManager;

/// The services the rest of the scene wires to (non-owning; the scene owns them).
struct ServicesParts {
    GameManager* gameManager = nullptr;
    GameBalance* gameBalance = nullptr;
    Profile* profile = nullptr;
    SoundManager* sound = nullptr;
    AverageFpsLogger* fps = nullptr;
    AdsManager* ads = nullptr;
    SocialManager* social = nullptr;
};

ServicesParts BuildServices(engine::Scene& scene, SceneAssets& assets, AppContext& context);

}  // namespace hexfall
