#pragma once
// Recolours one graphic of its object from the equipped theme: the camera's background, a
// sprite, a UI image, an outline or shadow effect, or a label. It keeps the target's own alpha
// on every repaint, so fades and half-transparent panels survive a change of theme.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "framework/ioc/Dependency.h"
#include "skins/ColorType.h"

namespace engine {
class Camera;
class SpriteRenderer;
class WorldText;
namespace ui {
class Image;
class Outline;
class Shadow;
class Text;
}  // namespace ui
}  // namespace engine

namespace hexfall {

class SkinSelection;
class Theme;

class SkinnableObject : public engine::Component {
    VELLUM_DEPENDENCIES(SkinnableObject, engine::Component)
public:
    /// The outline colour property of a world label's font material.
    static constexpr const char* OUTLINE_COLOR = "_OutlineColor";

    // --- Scene data: the slot and exactly one target (the first set one is painted).
    ColorType colorType = ColorType::NONE;
    engine::Camera* cam = nullptr;
    engine::SpriteRenderer* renderer = nullptr;
    engine::ui::Image* image = nullptr;
    engine::ui::Outline* outline = nullptr;
    engine::ui::Shadow* shadow = nullptr;
    engine::ui::Text* text = nullptr;
    /// A label on a canvas whose outline (an Outline effect on its object) follows COLOR_TEXT.
    engine::ui::Text* textProUI = nullptr;
    /// A label in the world whose font material's outline follows COLOR_TEXT.
    engine::WorldText* textPro = nullptr;
    /// The colour last taken from the theme; for NONE the object's own colour.
    engine::Color color = engine::Color::White();

    /// The equipped skins, as the skins panel wrote them.
    SkinSelection* SkinsUI() const { return skinsUI; }
    void SetSkinsUI(SkinSelection* value) { skinsUI = value; }

    /// Applies the equipped theme now (injecting first when the skins service is missing).
    void EquipTheme();
    /// Repaints the target from `t`.
    void OnThemeChange(const Theme& t);
    bool HasTarget() const;

    void Start() override;
    void OnDestroy() override;

private:
    SkinSelection* skinsUI = nullptr;
    engine::ScopedSubscription themeChanged;
};

}  // namespace hexfall
