#pragma once
// A screen-space canvas: the root of a tree of UI elements drawn over the world. Its rectangle
// covers the game view; its scale maps reference pixels onto screen pixels, so a layout made for
// the 1080×1920 reference keeps its proportions on any screen. Canvases draw in ascending sorting
// order (ties in scene order), each after the world. A canvas nested under another one is part
// of its parent's tree unless it overrides the sorting.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

class RectTransform;

class Canvas : public Component {
public:
    enum class ScaleMode {
        /// One reference pixel is one screen pixel.
        ConstantPixelSize,
        /// Scale with the screen, between matching its width and its height.
        ScaleWithScreenSize
    };

    static constexpr Vec2 kReferenceResolution{1080.0f, 1920.0f};

    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int value) { sortingOrder = value; }
    /// A nested canvas with its own sorting order draws as a separate layer.
    bool OverrideSorting() const { return overrideSorting; }
    void SetOverrideSorting(bool value) { overrideSorting = value; }

    ScaleMode GetScaleMode() const { return scaleMode; }
    void SetScaleMode(ScaleMode value) { scaleMode = value; }
    Vec2 ReferenceResolution() const { return referenceResolution; }
    void SetReferenceResolution(Vec2 value);
    /// 0 matches the width, 1 the height, between blends them logarithmically.
    float MatchWidthOrHeight() const { return match; }
    void SetMatchWidthOrHeight(float value);

    /// Screen pixels per canvas unit for a screen of this size.
    float ScaleFactorFor(Vec2 screenSize) const;
    /// The scale in use since the last layout pass.
    float ScaleFactor() const { return scaleFactor; }
    /// Size of the canvas rectangle in canvas units since the last layout pass.
    Vec2 CanvasSize() const { return canvasSize; }
    Vec2 ScreenSize() const { return screenSize; }

    /// True for a canvas drawn as its own layer: a root, or a nested one overriding sorting.
    bool IsLayerRoot() const;
    /// The canvas whose layer this one draws in (itself when it is a layer root).
    Canvas& LayerRoot();
    /// The outermost canvas above (or) this one.
    Canvas& RootCanvas();
    bool IsRootCanvas() const;

    /// Fits a root canvas to the screen: sets its rectangle, position and scale. Nested canvases
    /// ignore this. Called by the UI system every layout pass.
    void FitToScreen(Vec2 screenSize);

    void OnEnable() override;
    void OnDisable() override;

private:
    bool LookUpRoot() const;
    mutable bool passRoot = false;
    mutable std::uint64_t passRootStamp = 0;

    int sortingOrder = 0;
    bool overrideSorting = false;
    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution = kReferenceResolution;
    float match = 0.0f;
    float scaleFactor = 1.0f;
    Vec2 canvasSize = kReferenceResolution;
    Vec2 screenSize = kReferenceResolution;
};

}  // namespace engine::ui
