#include "skins/SkinSelection.h"

namespace hexfall {

void SkinSelection::SelectTheme(const Theme& t) {
    theme = &t;
    OnThemeChange.Raise(t);
}

void SkinSelection::SelectBall(const Ball& b) {
    ball = &b;
    OnBallChange.Raise(b);
}

}  // namespace hexfall
