#pragma once
// Draws one picture at its object's world position, rotation and scale, tinted by a colour.
// The picture is stretched over `Size()` world units (before the transform's scale) around its
// pivot; a negative scale or a flip mirrors it.

#include "engine/core/Math.h"
#include "engine/render/Picture.h"
#include "engine/render/RenderComponent.h"

namespace engine {

class SpriteRenderer : public RenderComponent {
public:
    const Picture& Sprite() const { return sprite; }
    void SetSprite(Picture picture) { sprite = std::move(picture); }
    engine::Color Color() const { return color; }
    void SetColor(engine::Color c) { color = c; }
    /// World units before the transform's scale.
    Vec2 Size() const { return size; }
    void SetSize(Vec2 s) { size = s; }
    /// Share of the size: (0.5, 0.5) is the centre.
    Vec2 Pivot() const { return pivot; }
    void SetPivot(Vec2 p) { pivot = p; }
    bool FlipX() const { return flipX; }
    void SetFlipX(bool f) { flipX = f; }
    bool FlipY() const { return flipY; }
    void SetFlipY(bool f) { flipY = f; }
    BlendMode Blend() const { return blend; }
    void SetBlend(BlendMode b) { blend = b; }

    /// World-space box around the drawn picture.
    RectF Bounds() const;

    void Draw(RenderContext& context) override;

private:
    Picture sprite;
    engine::Color color = engine::Color::White();
    Vec2 size{1.0f, 1.0f};
    Vec2 pivot{0.5f, 0.5f};
    bool flipX = false;
    bool flipY = false;
    BlendMode blend = BlendMode::Alpha;
};

}  // namespace engine
