/*
 * Keeps a mark sprite matched to the tint of another sprite. Start injects the skin selection and
 * subscribes to its changes, and LateUpdate checks the tint again, since a tint change raises no
 * event here. All paths end in Refresh, where `shown` holds the state: 0 and up is the visible
 * shape, -1 is hidden, -2 forces a fresh decision.
 */
#include "skins/ShapeMark.h"

#include <cmath>

#include "engine/core/ColorScience.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/ioc/ComponentExtensions.h"
#include "skins/ShapeMarks.h"
#include "skins/SkinSelection.h"
#include "skins/Theme.h"

namespace hexfall {

namespace {
constexpr float TOLERANCE = 0.02f;
}

void ShapeMark::DeclareDependencies(Vellum::IOC::SlotList<ShapeMark>& slots) {
    slots.Property(&ShapeMark::SetSkinsUI);
}

int ShapeMark::MarkIndex(const Theme& theme, engine::Color c) {
    const auto colors = theme.BallColors();
    for (int i = 0; i < static_cast<int>(colors.size()); ++i) {
        const engine::Color& k = colors[static_cast<std::size_t>(i)];
        if (std::fabs(k.r - c.r) < TOLERANCE && std::fabs(k.g - c.g) < TOLERANCE &&
            std::fabs(k.b - c.b) < TOLERANCE)
            return i;
    }
    return -1;
}

void ShapeMark::Start() {
    Vellum::IOC::ComponentExtensions::Inject(this);
    if (skinsUI) {
        theme = skinsUI->CurrentTheme();
        themeChanged = skinsUI->OnThemeChange.Subscribe([this](const Theme& t) {
            theme = &t;
            // The tint may be unchanged while its index in the new palette differs, so -2 gets
            // past the early return in Refresh. Resting is lifted before the call because Refresh
            // may set it again.
            shown = -2;
            SetResting(false);
            Refresh();
        });
        marksChanged = skinsUI->OnShapeMarksChange.Subscribe([this] {
            shown = -2;
            SetResting(false);
            Refresh();
        });
    }
    Refresh();
}

void ShapeMark::LateUpdate() {
    Refresh();
}

void ShapeMark::Refresh() {
    if (!mark) return;
    const bool on = theme && skinsUI && skinsUI->ShowsShapeMarks() && source;
    if (!on) {
        if (shown != -1) mark->SetEnabled(false);
        shown = -1;
        // Nothing to follow until the theme changes; most themes draw no marks.
        SetResting(true);
        return;
    }
    const engine::Color c = source->Color();
    // The usual exit on a frame without a new tint.
    if (c == lastColor && shown != -2) return;
    lastColor = c;
    const int index = MarkIndex(*theme, c);
    // A colour outside the palette (a flash, a multicolour ball) keeps the last mark.
    if (index < 0 && shown >= 0) return;
    // The tone is set even when the index stays the same, as colours within the tolerance still
    // differ slightly.
    if (index >= 0) mark->SetColor(engine::ReadableTone(c).WithAlpha(0.9f));
    if (index == shown) return;
    shown = index;
    mark->SetEnabled(index >= 0);
    if (index >= 0) mark->SetSprite(ShapeMarkPicture(static_cast<MarkShape>(index)));
}

}  // namespace hexfall
