#pragma once
// A picture (or a plain colour when it has none) filling its rectangle. Filled images show only
// part of it, for gauges and timers: a horizontal or vertical share from one edge, or a radial
// sector swept around the centre from one edge's midpoint, clockwise or not. The fill amount is
// kept in [0, 1].

#include "engine/render/Picture.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    /// Fill origins: Horizontal uses Left/Right, Vertical Bottom/Top, Radial360 all four.
    enum class FillOrigin { Bottom, Right, Top, Left };

    const Picture& Sprite() const { return picture; }
    void SetSprite(Picture value) { picture = std::move(value); }
    /// Part of the picture shown, in [0, 1] with y = 0 at its top row.
    RectF UvRect() const { return uvRect; }
    void SetUvRect(RectF value) { uvRect = value; }
    /// Picture pixels per canvas unit, for the native size.
    float PixelsPerUnit() const { return pixelsPerUnit; }
    void SetPixelsPerUnit(float value) { pixelsPerUnit = value > 0.0f ? value : 1.0f; }
    /// Keep the picture's proportions inside the rectangle (placed by the pivot).
    bool PreserveAspect() const { return preserveAspect; }
    void SetPreserveAspect(bool value) { preserveAspect = value; }

    Type GetType() const { return type; }
    void SetType(Type value) { type = value; }
    FillMethod GetFillMethod() const { return fillMethod; }
    void SetFillMethod(FillMethod value) { fillMethod = value; }
    FillOrigin GetFillOrigin() const { return fillOrigin; }
    void SetFillOrigin(FillOrigin value) { fillOrigin = value; }
    bool FillClockwise() const { return fillClockwise; }
    void SetFillClockwise(bool value) { fillClockwise = value; }
    float FillAmount() const { return fillAmount; }
    /// Clamped to [0, 1]; a NaN counts as 0.
    void SetFillAmount(float value);

    /// Sizes the rectangle to the picture at its pixels per unit.
    void SetNativeSize();
    float PreferredSize(int axis) const override;

    /// The triangles in local space, before effects.
    void BuildMesh(UIMesh& mesh) const;
    void Draw(UIDrawList& list, const Affine2& toScreen) const override;

private:
    RectF DrawRect() const;
    void BuildRadial(UIMesh& mesh, RectF rect, RectF uv, Color color) const;

    Picture picture;
    RectF uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    float pixelsPerUnit = 1.0f;
    bool preserveAspect = false;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    FillOrigin fillOrigin = FillOrigin::Bottom;
    bool fillClockwise = true;
    float fillAmount = 1.0f;
};

}  // namespace engine::ui
