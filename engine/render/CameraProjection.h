#pragma once
// The orthographic projection of a 2D camera: which part of the world a screen shows. Screen
// coordinates are pixels of the game's content area with the origin at the bottom left and y
// up, the convention pointer positions use too.

#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"

namespace engine {

struct CameraProjection {
    /// World point at the centre of the screen (z is carried through, not projected).
    Vec3 position;
    /// Half the visible height, in world units.
    float orthographicSize = 5.0f;
    /// Size of the screen in pixels.
    float screenWidth = 1080.0f;
    float screenHeight = 1920.0f;
    Color background = Color::Black();

    float Aspect() const { return screenHeight > 0.0f ? screenWidth / screenHeight : 1.0f; }
    /// Screen pixels per world unit.
    float PixelsPerUnit() const;
    /// Visible world rectangle.
    RectF WorldRect() const;

    /// World point to screen pixels; z keeps the world z minus the camera's.
    Vec3 WorldToScreen(Vec3 world) const;
    /// Screen pixels to the world point; z is added to the camera's z.
    Vec3 ScreenToWorld(Vec3 screen) const;
    /// World point to the viewport: (0, 0) bottom left, (1, 1) top right.
    Vec2 WorldToViewport(Vec3 world) const;
    Vec3 ViewportToWorld(Vec2 viewport) const;

    /// The affine map world → screen pixels used for drawing.
    Affine2 WorldToScreenMap() const;
};

}  // namespace engine
