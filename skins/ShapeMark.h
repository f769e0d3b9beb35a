#pragma once
// Draws the shape mark of its object's colour while the selection shows marks (the colour-blind
// theme, or any theme when the player asks for them): `source` is the sprite whose tint is the
// bubble's or ball's colour, `mark` the sprite that shows the shape, filled in the tone (black
// or white) that reads on that colour.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "framework/ioc/Dependency.h"

namespace engine {
class SpriteRenderer;
}

namespace hexfall {

class SkinSelection;
class Theme;

class ShapeMark : public engine::Component {
    VELLUM_DEPENDENCIES(ShapeMark, engine::Component)
public:
    engine::SpriteRenderer* source = nullptr;
    engine::SpriteRenderer* mark = nullptr;

    /// The equipped skins, as the skins panel wrote them.
    SkinSelection* SkinsUI() const { return skinsUI; }
    void SetSkinsUI(SkinSelection* value) { skinsUI = value; }

    /// Index of `c` among the theme's four ball colours (red, green and blue within a small
    /// tolerance, since tints are stored as floats), or -1.
    static int MarkIndex(const Theme& theme, engine::Color c);

    void Start() override;
    void LateUpdate() override;

private:
    void Refresh();

    SkinSelection* skinsUI = nullptr;
    const Theme* theme = nullptr;
    engine::ScopedSubscription themeChanged;
    engine::ScopedSubscription marksChanged;
    int shown = -2;
    engine::Color lastColor{-1.0f, -1.0f, -1.0f, -1.0f};
};

}  // namespace hexfall
