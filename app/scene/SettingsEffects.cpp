/*
 * Carries the player's settings from the keeper to the objects they affect. Awake subscribes to
 * the keeper, each change then runs Apply, and Apply ends with ApplyLanguage, which swaps the text
 * table only when the chosen code differs from the one showing.
 */
#include "app/scene/SettingsEffects.h"

#include <cmath>

#include "engine/log/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "gameplay/CameraScreenShaker.h"
#include "progression/settings/SettingsKeeper.h"
#include "services/language/Languages.h"
#include "skins/SkinSelection.h"
#include "services/sound/SoundManager.h"

namespace hexfall {

void SettingsEffects::Awake() {
    // With one of these missing nothing is subscribed, so no setting is applied, the language
    // included. A missing assets pointer stops only the language change.
    if (!keeper || !sound || !shaker || !booster || !skins) {
        engine::Log::Error(
            "SettingsEffects: built without its keeper, sound, shaker, booster or skin selection");
        return;
    }
    // Kept from before the first Apply, so repeated side changes start from the built position and
    // never add up.
    leftPosition = booster->AnchoredPosition();
    // The keeper raises its first change once it has read the file, at its Start.
    changed = keeper->OnChanged.Subscribe([this](const PlayerSettings& s) { Apply(s); });
}

void SettingsEffects::Apply(const PlayerSettings& s) {
    sound->SetVolumes(s.musicVolume, s.effectsVolume);
    shaker->SetShakeAllowed(s.screenShake);
    skins->SetShapeMarksForAll(s.shapeMarks);
    const bool right = s.boosterSide == BoosterSide::RIGHT;
    booster->SetAnchors({right ? 1.0f : 0.0f, 0.0f}, {right ? 1.0f : 0.0f, 0.0f});
    // Built at x = 40, the booster goes to x = -40 from the right edge.
    booster->SetAnchoredPosition({right ? -leftPosition.x : leftPosition.x, leftPosition.y});
    ApplyLanguage(s);
}

void SettingsEffects::ApplyLanguage(const PlayerSettings& s) {
    auto* ui = GetScene().GetSystem<engine::ui::UISystem>();
    const std::string code = Languages::Choose(s.language, commandLineLanguage, systemLanguages);
    if (!ui || !assets || code == language) return;
    auto table = Languages::Load(*assets, code);
    // On failure the language member keeps its old code, so the next settings change tries again.
    if (!table) {
        engine::Log::Error("language {0} not loaded, the texts stay as they are: {1}", code,
                           table.Error());
        return;
    }
    ui->SetTextTable(code == Languages::ENGLISH ? nullptr : table.Value());
    language = code;
    engine::Log::Debug("language: {0}", code);
}

}  // namespace hexfall
