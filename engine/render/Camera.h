#pragma once
// The camera of a 2D scene: an orthographic view centred on its object's world position,
// showing `OrthographicSize` world units above and below the centre. The main camera is the
// enabled camera on an object tagged "MainCamera" (or else the first enabled camera); the
// render system clears the screen to its background colour and draws the world through it.
// The game shakes it by moving its object's local position.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/CameraProjection.h"

namespace engine {

class Scene;

class Camera : public Component {
public:
    /// Half the visible height, in world units.
    float OrthographicSize() const { return orthographicSize; }
    void SetOrthographicSize(float size) { orthographicSize = size; }
    engine::Color BackgroundColor() const { return background; }
    void SetBackgroundColor(engine::Color color) { background = color; }

    /// Width / height of the screen it draws to.
    float Aspect() const;
    int PixelWidth() const;
    int PixelHeight() const;

    /// The projection for the current screen size and this object's world position.
    CameraProjection Projection() const;
    /// Screen points are pixels of the game's area, origin at the bottom left, y up.
    Vec3 WorldToScreenPoint(Vec3 world) const { return Projection().WorldToScreen(world); }
    Vec3 ScreenToWorldPoint(Vec3 screen) const { return Projection().ScreenToWorld(screen); }
    Vec2 WorldToViewportPoint(Vec3 world) const { return Projection().WorldToViewport(world); }
    Vec3 ViewportToWorldPoint(Vec2 viewport) const {
        return Projection().ViewportToWorld(viewport);
    }

    void OnEnable() override;
    void OnDisable() override;

    /// The main camera of the scene, or null.
    static Camera* Main(const Scene& scene);

private:
    float orthographicSize = 5.0f;
    engine::Color background = engine::Color::FromBytes(25, 28, 40);
};

}  // namespace engine
