/*
 * Turns the field's JSON tuning into a FieldLayout and packs a layout's computed size into a
 * FieldFrame.
 */
#include "app/FieldLayout.h"

#include "app/SceneAssets.h"
#include "app/ScreensScene.h"

namespace hexfall {

FieldFrame FieldLayout::Frame() const {
    // With the defaults: 8 x 0.8 = 6.4 wide and 12 x 0.7 = 8.4 high.
    return {FieldWidth(), FieldHeight(), gridCentreY, pitchY};
}

FieldLayout ReadFieldLayout(const nlohmann::json& field) {
    FieldLayout layout;
    layout.rows = TuningValue(field, "rows", layout.rows);
    layout.columns = TuningValue(field, "columns", layout.columns);
    layout.pitchX = TuningValue(field, "bubbleSizeX", layout.pitchX);
    layout.pitchY = TuningValue(field, "bubbleSizeY", layout.pitchY);
    return layout;
}

}  // namespace hexfall
