#pragma once
// Where the play field's parts sit: one table for the scene's builders, so that moving a part
// means changing one number here. World units unless a field says pixels; offsets are from the
// part's parent object.

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"

namespace hexfall {

struct FieldFrame;

struct FieldLayout {
    // --- The grid, from the field tuning.
    int rows = 12;
    int columns = 8;
    float pitchX = 0.8f;
    float pitchY = 0.7f;

    // --- The grid and its panel.
    /// The grid object's centre: row 0 near the top and the last row above the launcher.
    float gridCentreY = 0.35f;
    /// The panel is this much narrower than the field...
    float panelInset = 0.1f;
    /// ...and this many rows taller, raised by `panelRaise` rows.
    float panelExtraRows = 1.2f;
    float panelRaise = 0.5f;

    // --- The side walls.
    float wallThickness = 0.5f;
    /// Collider height, in field heights: no ball gets past its ends.
    float wallColliderHeight = 3.0f;
    float railWidth = 0.12f;
    /// Rail height, in field heights.
    float railHeight = 1.4f;

    // --- The camera.
    /// The camera rig is at the origin; the camera looks from behind it.
    float cameraZ = -10.0f;
    /// The reference screen's view (1080 x 1920): what the backdrop and the vignette cover.
    engine::Vec2 screenView{7.2f, 12.8f};
    float backdropZ = 10.0f;
    float vignetteZ = 9.0f;

    // --- The launcher.
    /// Rows below the bottom row.
    float launcherBelowBottomRow = 1.6f;
    engine::Vec2 barrelOffset{0.0f, 0.32f};
    engine::Vec2 barrelSize{0.34f, 0.76f};
    engine::Vec2 baseOffset{0.0f, -0.28f};
    engine::Vec2 baseSize{1.25f, 0.47f};
    engine::Vec2 nextColorOffset{0.0f, -0.28f};
    float nextColorSize = 0.3f;
    engine::Vec2 pendingBallsOffset{1.4f, -0.1f};
    engine::Vec2 ballsCountOffset{0.95f, -0.3f};
    float ballsCountFontSize = 0.36f;
    engine::Vec2 plusOneOffset{0.95f, 0.1f};
    float plusOneFontSize = 0.34f;
    float readyGlowSize = 0.6f;
    float guideWidth = 0.05f;
    /// The ghost bubble at the end of the guide, in column pitches.
    float ghostSize = 0.95f;

    // --- The bottom edge.
    float collectorBelowLauncher = 3.2f;
    /// Collector width in field widths, and height.
    float collectorWidth = 3.0f;
    float collectorHeight = 1.0f;
    /// The danger line, in rows above the bottom row.
    float dangerAboveBottomRow = 1.0f;
    float dangerLineHeight = 0.05f;
    /// The danger band below the line, in rows: its centre's offset and its height.
    float dangerBandBelowLine = 1.4f;
    float dangerBandHeight = 2.8f;

    // --- The booster button, canvas pixels from the bottom left corner.
    engine::Vec2 boosterPosition{150.0f, 170.0f};
    float boosterSize = 230.0f;
    float boosterHaloSize = 330.0f;
    float boosterGaugeSize = 220.0f;
    float boosterIconSize = 110.0f;

    float FieldWidth() const { return static_cast<float>(columns) * pitchX; }
    float FieldHeight() const { return static_cast<float>(rows) * pitchY; }
    float BottomRowY() const { return gridCentreY - FieldHeight() * 0.5f + pitchY; }
    float LauncherY() const { return BottomRowY() - pitchY * launcherBelowBottomRow; }
    float CollectorY() const { return LauncherY() - collectorBelowLauncher; }
    float DangerY() const { return BottomRowY() + pitchY * dangerAboveBottomRow; }
    /// The frame the screens place their bands and border around.
    FieldFrame Frame() const;
};

/// The layout for the field tuning `field` (rows, columns and bubble sizes; defaults for the
/// rest).
FieldLayout ReadFieldLayout(const nlohmann::json& field);

}  // namespace hexfall
