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

    // --- The side walls, their inner faces on the field's outer edges.
    float wallThickness = 0.5f;
    /// Collider height, in field heights: no ball gets past its ends.
    float wallColliderHeight = 3.0f;
    /// The rail is drawn from the face outwards, inside the collider: the outer bubbles and the
    /// balls that bounce touch its inner edge.
    float railWidth = 0.12f;
    /// Rail height, in field heights.
    float railHeight = 1.6f;

    // --- The camera.
    /// The camera rig is at the origin; the camera looks from behind it.
    float cameraZ = -10.0f;
    /// The reference screen's view (1080 x 1920): what the backdrop and the vignette cover.
    engine::Vec2 screenView{7.2f, 12.8f};
    float backdropZ = 10.0f;
    float vignetteZ = 9.0f;
    /// Kept in view beyond each wall's face: its rail and a sliver of backdrop.
    float viewSideMargin = 0.2f;

    // --- The launcher.
    /// Rows below the bottom row.
    float launcherBelowBottomRow = 1.6f;
    engine::Vec2 barrelOffset{0.0f, 0.32f};
    engine::Vec2 barrelSize{0.34f, 0.76f};
    engine::Vec2 baseOffset{0.0f, -0.28f};
    engine::Vec2 baseSize{1.25f, 0.47f};
    engine::Vec2 nextColorOffset{0.0f, -0.28f};
    float nextColorSize = 0.3f;
    /// Bonus balls gather above the count, clear of the barrel at its widest aim.
    engine::Vec2 pendingBallsOffset{1.1f, 0.22f};
    /// The count's left edge, a gap beyond the base's right end; it grows to the right and is
    /// drawn smaller past `ballsCountMaxWidth` (kept inside the screen's safe margin even at
    /// the top of its pulse).
    engine::Vec2 ballsCountOffset{0.8f, -0.28f};
    float ballsCountFontSize = 0.36f;
    float ballsCountMaxWidth = 1.55f;
    /// The "+1" of an absorbed bonus ball starts where the balls gather.
    float plusOneFontSize = 0.36f;
    float readyGlowSize = 0.6f;
    float guideWidth = 0.05f;
    /// The ghost bubble at the end of the guide, in column pitches.
    float ghostSize = 0.95f;

    // --- The bottom edge.
    /// The collector's bar, above the bottom of the reference screen, below the booster's disc;
    /// the bubbles it counts are caught higher up, at CatchY().
    float collectorAboveScreenBottom = 0.2f;
    float collectorBarHeight = 0.1f;
    /// The glow over the bar, and the "+N" of a run of catches above it.
    float collectorGlowHeight = 0.5f;
    float catchLabelAboveBar = 0.33f;
    float catchLabelFontSize = 0.4f;
    /// How far the "+N" rises over a run: it stays below the launcher's base.
    float catchLabelRise = 0.1f;
    /// Trigger width in field widths, and its depth below the bar (it reaches up to CatchY()).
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

    /// The columns' width; the bubbles span OuterWidth(), half a bubble more (offset rows).
    float FieldWidth() const { return static_cast<float>(columns) * pitchX; }
    float OuterWidth() const { return FieldWidth() + pitchX * 0.5f; }
    /// What the camera fits across: the bubbles' span and the rails beside it.
    float ViewWidth() const { return OuterWidth() + 2.0f * viewSideMargin; }
    float FieldHeight() const { return static_cast<float>(rows) * pitchY; }
    float BottomRowY() const { return gridCentreY - FieldHeight() * 0.5f + pitchY; }
    float LauncherY() const { return BottomRowY() - pitchY * launcherBelowBottomRow; }
    /// Half the height the reference screen shows (the camera's size for 1080 x 1920).
    float ReferenceOrthoSize() const;
    /// The top of the collector: its bar.
    float CollectorY() const { return -ReferenceOrthoSize() + collectorAboveScreenBottom; }
    /// The field panel's lower edge, where a falling bubble is caught: above the launcher's
    /// band, so nothing falls over the booster or off the foot of the screen.
    float CatchY() const {
        return gridCentreY + pitchY * panelRaise - (FieldHeight() + pitchY * panelExtraRows) * 0.5f;
    }
    float DangerY() const { return BottomRowY() + pitchY * dangerAboveBottomRow; }
    /// The frame the screens place their bands and border around.
    FieldFrame Frame() const;
};

/// The layout for the field tuning `field` (rows, columns and bubble sizes; defaults for the
/// rest).
FieldLayout ReadFieldLayout(const nlohmann::json& field);

}  // namespace hexfall
