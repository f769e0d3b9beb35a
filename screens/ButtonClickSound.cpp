/*
 * Obtains the sound manager by injection at start, then subscribes to the button's click event and
 * picks the clip at each click.
 */
#include "screens/ButtonClickSound.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "framework/ioc/ComponentExtensions.h"
#include "services/sound/SoundManager.h"

namespace hexfall {

void ButtonClickSound::DeclareDependencies(Vellum::IOC::SlotList<ButtonClickSound>& slots) {
    slots.Property(&ButtonClickSound::SetSoundManager);
}

void ButtonClickSound::Start() {
    Vellum::IOC::ComponentExtensions::Inject(this);
    auto* button = GetGameObject().GetComponent<engine::ui::Button>();
    if (!button) return;
    // The handler captures this, so the subscription is held in a member and must not outlive the
    // component.
    onClick = button->OnClick.Subscribe([this] {
        if (!soundManager) return;
        const engine::AudioClipPtr& clip =
            soundType == SoundType::TYPE_1 ? soundManager->UiButton() : soundManager->UiButton2();
        soundManager->PlaySound(clip, 0, false, 1.0f);
    });
}

}  // namespace hexfall
