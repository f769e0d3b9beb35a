#pragma once
// Applies the player's settings where they act, at start and at every change: the sound
// levels, the screen shake, the booster's side of the screen, the shape marks on every theme and
// the language of every label.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace engine {
class Assets;
}
namespace engine::ui {
class RectTransform;
}

namespace hexfall {

class CameraScreenShaker;
class SettingsKeeper;
class SkinSelection;
class SoundManager;
struct PlayerSettings;

class SettingsEffects : public engine::Component {
public:
    SettingsKeeper* keeper = nullptr;
    SoundManager* sound = nullptr;
    CameraScreenShaker* shaker = nullptr;
    SkinSelection* skins = nullptr;
    /// The booster's element, anchored bottom-left as built; mirrored for the right side.
    engine::ui::RectTransform* booster = nullptr;
    /// Where the language tables are read from; without it the game stays in English.
    engine::Assets* assets = nullptr;
    /// --lang, and the system's languages (left empty in headless runs, which do not depend on
    /// the machine's settings).
    std::string commandLineLanguage;
    std::vector<std::string> systemLanguages;

    /// The language showing now.
    const std::string& Language() const { return language; }

    void Awake() override;

private:
    void Apply(const PlayerSettings& settings);

    void ApplyLanguage(const PlayerSettings& settings);

    engine::ScopedSubscription changed;
    engine::Vec2 leftPosition;
    std::string language = "en";
};

}  // namespace hexfall
