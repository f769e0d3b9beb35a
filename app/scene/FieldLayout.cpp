/*
 * Works out the layout values that need other modules, the camera size and the screens' frame, and
 * reads the grid's dimensions from the field tuning.
 */
#include "app/scene/FieldLayout.h"

#include "app/scenekit/SceneAssets.h"
#include "app/scene/ScreensScene.h"
#include "gameplay/CameraScaleManager.h"

namespace hexfall {

float FieldLayout::ReferenceOrthoSize() const {
    return CameraScaleManager::OrthoSizeFor(ViewWidth(), FieldHeight(), 1080.0f, 1920.0f);
}

FieldFrame FieldLayout::Frame() const {
    return {OuterWidth(), FieldHeight(), gridCentreY, pitchY, ViewWidth()};
}

// The struct's own values serve as fallbacks, so an empty tuning object gives 12 rows, 8 columns
// and pitches of 0.8 and 0.7.
FieldLayout ReadFieldLayout(const nlohmann::json& field) {
    FieldLayout layout;
    layout.rows = TuningValue(field, "rows", layout.rows);
    layout.columns = TuningValue(field, "columns", layout.columns);
    layout.pitchX = TuningValue(field, "bubbleSizeX", layout.pitchX);
    layout.pitchY = TuningValue(field, "bubbleSizeY", layout.pitchY);
    return layout;
}

}  // namespace hexfall
