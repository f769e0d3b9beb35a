/*
 * Converts between world units and pixels with one scale for both axes, taken from the screen
 * height, so the width only decides how much shows sideways. The viewport conversions go through
 * the screen ones. WorldToScreenMap holds the WorldToScreen formula multiplied out, so the two
 * must change together.
 */
#include "engine/render/CameraProjection.h"

#include <cmath>

namespace engine {

float CameraProjection::PixelsPerUnit() const {
    // The magnitude keeps a negative size from flipping the picture, and the floor keeps the
    // division finite at zero. Size 5 on a height of 1920 gives 1920 / 10 = 192.
    float size = std::fabs(orthographicSize) > 1e-6f ? std::fabs(orthographicSize) : 1e-6f;
    return screenHeight / (2.0f * size);
}

RectF CameraProjection::WorldRect() const {
    float halfHeight = std::fabs(orthographicSize);
    float halfWidth = halfHeight * Aspect();
    return {position.x - halfWidth, position.y - halfHeight, 2.0f * halfWidth, 2.0f * halfHeight};
}

Vec3 CameraProjection::WorldToScreen(Vec3 world) const {
    float ppu = PixelsPerUnit();
    return {(world.x - position.x) * ppu + screenWidth * 0.5f,
            (world.y - position.y) * ppu + screenHeight * 0.5f, world.z - position.z};
}

Vec3 CameraProjection::ScreenToWorld(Vec3 screen) const {
    float ppu = PixelsPerUnit();
    return {(screen.x - screenWidth * 0.5f) / ppu + position.x,
            (screen.y - screenHeight * 0.5f) / ppu + position.y, screen.z + position.z};
}

Vec2 CameraProjection::WorldToViewport(Vec3 world) const {
    Vec3 s = WorldToScreen(world);
    return {screenWidth > 0.0f ? s.x / screenWidth : 0.0f,
            screenHeight > 0.0f ? s.y / screenHeight : 0.0f};
}

Vec3 CameraProjection::ViewportToWorld(Vec2 viewport) const {
    return ScreenToWorld({viewport.x * screenWidth, viewport.y * screenHeight, 0.0f});
}

Affine2 CameraProjection::WorldToScreenMap() const {
    float ppu = PixelsPerUnit();
    return {ppu,
            0.0f,
            0.0f,
            ppu,
            screenWidth * 0.5f - position.x * ppu,
            screenHeight * 0.5f - position.y * ppu};
}

}  // namespace engine
