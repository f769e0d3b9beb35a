#include "app/scene/SettingsEffects.h"

#include <cmath>

#include "engine/log/Log.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/CameraScreenShaker.h"
#include "progression/settings/SettingsKeeper.h"
#include "services/sound/SoundManager.h"

namespace hexfall {

void SettingsEffects::Awake() {
    if (!keeper || !sound || !shaker || !booster) {
        engine::Log::Error("SettingsEffects: built without its keeper, sound, shaker or booster");
        return;
    }
    leftPosition = booster->AnchoredPosition();
    // The keeper raises its first change once it has read the file, at its Start.
    changed = keeper->OnChanged.Subscribe([this](const PlayerSettings& s) { Apply(s); });
}

void SettingsEffects::Apply(const PlayerSettings& s) {
    sound->SetVolumes(s.musicVolume, s.effectsVolume);
    shaker->SetShakeAllowed(s.screenShake);
    const bool right = s.boosterSide == BoosterSide::RIGHT;
    booster->SetAnchors({right ? 1.0f : 0.0f, 0.0f}, {right ? 1.0f : 0.0f, 0.0f});
    booster->SetAnchoredPosition({right ? -leftPosition.x : leftPosition.x, leftPosition.y});
}

}  // namespace hexfall
