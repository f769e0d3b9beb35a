#pragma once
// The player's settings in the game scene: the keeper of their file, the settings panel opened
// from home and pause, and what each setting changes (the sound levels, the screen shake, the
// booster's side, the shape marks, the language).

#include <string>

namespace engine {
class Scene;
}

namespace hexfall {

struct AppContext;
class CameraScreenShaker;
class MultiplierBooster;
class SceneAssets;
class SettingsUI;
class SkinSelection;
class SoundManager;
struct Options;
struct PlayerSettings;

struct SettingsTargets {
    SoundManager* sound = nullptr;
    CameraScreenShaker* shaker = nullptr;
    MultiplierBooster* booster = nullptr;
    SkinSelection* skins = nullptr;
};

/// The leaderboard server's address: --server, else the settings file's, else the build's own
/// (HEXFALL_DEFAULT_SERVER, empty unless a packager sets one); empty for none.
std::string LeaderboardServer(const Options& options, const PlayerSettings& settings);

SettingsUI& BuildSettings(engine::Scene& scene, SceneAssets& assets, AppContext& context,
                          const SettingsTargets& targets);

}  // namespace hexfall
