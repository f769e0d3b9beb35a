#pragma once
// Plays the interface click of its kind on every click of the button on its object.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "framework/ioc/Dependency.h"

namespace hexfall {

class SoundManager;

class ButtonClickSound : public engine::Component {
    VELLUM_DEPENDENCIES(ButtonClickSound, engine::Component)

public:
    enum class SoundType { TYPE_1 = 0, TYPE_2 = 1 };

    SoundType soundType = SoundType::TYPE_1;

    hexfall::SoundManager* SoundManager() const { return soundManager; }
    void SetSoundManager(hexfall::SoundManager* value) { soundManager = value; }

    void Start() override;

private:
    hexfall::SoundManager* soundManager = nullptr;
    engine::ScopedSubscription onClick;
};

}  // namespace hexfall
