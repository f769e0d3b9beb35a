#pragma once
// The play field's border, tinted with the launcher's colour whenever it changes.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "framework/ioc/Dependency.h"

namespace engine {
class SpriteRenderer;
}

namespace hexfall {

class Launcher;

class UIBorder : public engine::Component {
    VELLUM_DEPENDENCIES(UIBorder, engine::Component)

public:
    engine::SpriteRenderer* spriteRenderer = nullptr;

    hexfall::Launcher* Launcher() const { return launcher; }
    void SetLauncher(hexfall::Launcher* value) { launcher = value; }

    void Start() override;

private:
    hexfall::Launcher* launcher = nullptr;
    engine::ScopedSubscription onColorChanged;
};

}  // namespace hexfall
