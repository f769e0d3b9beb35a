#pragma once
// Frames the play field: sets the main camera's orthographic size once, on the first frame, so
// that the grid plus a vertical margin fits the height of the device's screen, and the bubbles'
// whole span with the walls beside it fits its width.
// It also keeps the size the same rule gives on the reference 1080 x 1920 portrait screen, which
// the HUD uses to stretch its bands.

#include "engine/core/Component.h"
#include "framework/ioc/Dependency.h"

namespace engine {
class Camera;
}

namespace hexfall {

class BubbleGrid;

class CameraScaleManager : public engine::Component {
    VELLUM_DEPENDENCIES(CameraScaleManager, engine::Component)
public:
    /// Vertical margin, as a share of the grid height.
    static constexpr float CAM_REZ = 0.3f;
    /// Aspect of the reference screen (1080 / 1920).
    static constexpr float DEFAULT_RATIO = 0.5625f;

    /// Screen resolution taken on the first frame (pixels; refresh rate 0).
    struct Resolution {
        int width = 0;
        int height = 0;
        int refreshRate = 0;
    };

    /// World units kept in view beyond the field's outer edge on each side: the walls' rails.
    float sideMargin = 0.0f;

    hexfall::BubbleGrid* BubbleGrid() const { return bubbleGrid; }
    void SetBubbleGrid(hexfall::BubbleGrid* value) { bubbleGrid = value; }

    /// World units: the size for the reference 1080 x 1920 screen.
    float DefaultOrthoSize() const { return defaultOrthoSize; }
    /// The orthographic size for a screen of `width` x `height` pixels.
    float GetOrthoSize(float width, float height) const;
    /// Sets the main camera's size for the current screen.
    void UpdateCamSize();
    const Resolution& Res() const { return res; }

    /// The framing rule on its own: grid `gridWidth` x `gridHeight` world units on a screen of
    /// `width` x `height` pixels.
    static float OrthoSizeFor(float gridWidth, float gridHeight, float width, float height);

    void Start() override;

private:
    hexfall::BubbleGrid* bubbleGrid = nullptr;
    Resolution res;
    float defaultOrthoSize = 0.0f;
    engine::Camera* cam = nullptr;
};

}  // namespace hexfall
