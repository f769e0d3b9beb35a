#pragma once
// The equipped theme and ball skin, as the rest of the game reads them: the play field, the
// objects that follow the theme and the shape marks read the current skins here and hear their
// changes here. The skins panel writes it; nothing here knows of the panel or of any screen.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "skins/Ball.h"
#include "skins/Theme.h"

namespace hexfall {

class SkinSelection : public engine::Component {
public:
    /// Raised with the newly equipped skin, after CurrentTheme/CurrentBall return it.
    engine::Event<const Theme&> OnThemeChange;
    engine::Event<const Ball&> OnBallChange;

    /// The equipped skin, or null before the first equip. The skin belongs to whoever loaded
    /// it (the panel) and lives as long as the scene.
    const Theme* CurrentTheme() const { return theme; }
    const Ball* CurrentBall() const { return ball; }

    /// Raised when ShowsShapeMarks may have changed (the theme, or the player's switch).
    engine::Event<> OnShapeMarksChange;

    /// The player's choice to see the shape marks with every theme (those that carry them
    /// always show them).
    bool ShapeMarksForAll() const { return shapeMarksForAll; }
    void SetShapeMarksForAll(bool on);
    /// Whether bubbles and balls show their shape marks now.
    bool ShowsShapeMarks() const;

    /// Equips `t` and raises OnThemeChange (also when it is the equipped one: a repaint).
    void SelectTheme(const Theme& t);
    void SelectBall(const Ball& b);

private:
    const Theme* theme = nullptr;
    const Ball* ball = nullptr;
    bool shapeMarksForAll = false;
};

}  // namespace hexfall
