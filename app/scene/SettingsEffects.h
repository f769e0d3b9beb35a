#pragma once
// Applies the player's settings where they act, at start and at every change: the sound
// levels, the screen shake and the booster's side of the screen.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine::ui {
class RectTransform;
}

namespace hexfall {

class CameraScreenShaker;
class SettingsKeeper;
class SoundManager;
struct PlayerSettings;

class SettingsEffects : public engine::Component {
public:
    SettingsKeeper* keeper = nullptr;
    SoundManager* sound = nullptr;
    CameraScreenShaker* shaker = nullptr;
    /// The booster's element, anchored bottom-left as built; mirrored for the right side.
    engine::ui::RectTransform* booster = nullptr;

    void Awake() override;

private:
    void Apply(const PlayerSettings& settings);

    engine::ScopedSubscription changed;
    engine::Vec2 leftPosition;
};

}  // namespace hexfall
