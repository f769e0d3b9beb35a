/*
 * Holds the equipped skins by address and tells listeners of changes; state is written before an
 * event is raised, so a handler calling ShowsShapeMarks gets the new answer.
 */
#include "skins/SkinSelection.h"

#include "skins/Theme.h"

namespace hexfall {

void SkinSelection::SelectTheme(const Theme& t) {
    theme = &t;
    OnThemeChange.Raise(t);
    OnShapeMarksChange.Raise();
}

void SkinSelection::SetShapeMarksForAll(bool on) {
    if (on == shapeMarksForAll) return;
    shapeMarksForAll = on;
    OnShapeMarksChange.Raise();
}

bool SkinSelection::ShowsShapeMarks() const {
    return shapeMarksForAll || (theme && theme->shapeMarks);
}

void SkinSelection::SelectBall(const Ball& b) {
    ball = &b;
    OnBallChange.Raise(b);
}

}  // namespace hexfall
