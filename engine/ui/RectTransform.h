#pragma once
// The rectangle of a UI element, kept next to the object's Transform. The rectangle follows from
// the parent's: anchors pick a point or a stretch of the parent's rectangle, the size delta adds
// to the anchored span, the pivot is the point of the rectangle that sits at the Transform's
// local position. The Transform stays the one truth for where the element is, so move, scale and
// rotation tweens act on UI as on anything else; the anchored position is the Transform's local
// position measured from the anchor reference point. When a parent's rectangle changes, the
// layout pass moves the children so that their anchored positions hold.
//
// A new element's local position counts as its anchored position until it is first placed (by
// the layout pass or a setter), so an element made and anchored in code shows at its anchors.
//
// Units: the canvas's reference pixels inside a canvas; the root canvas maps them onto screen
// pixels, so the world position of a UI element is its screen position (origin bottom-left).

#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/render/RenderTypes.h"

namespace engine::ui {

class Canvas;

class RectTransform : public Component {
public:
    enum class Edge { Left, Right, Bottom, Top };

    Vec2 AnchorMin() const { return anchorMin; }
    Vec2 AnchorMax() const { return anchorMax; }
    Vec2 Pivot() const { return pivot; }
    Vec2 SizeDelta() const { return sizeDelta; }
    /// These keep the anchored position (the rectangle moves with its reference point).
    void SetAnchorMin(Vec2 value);
    void SetAnchorMax(Vec2 value);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 value);
    void SetSizeDelta(Vec2 value) { sizeDelta = value; }

    /// The pivot's offset from the anchor reference point, in the parent's units.
    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 value);

    /// The rectangle in this element's own space, relative to its pivot (x, y: bottom-left).
    RectF Rect() const;
    /// Width and height.
    Vec2 Size() const;
    /// Changes the size delta so that the rectangle gets this size with the current anchors.
    void SetSize(Vec2 size);
    void SetSizeAlongAxis(int axis, float size);
    /// Anchors the element to one edge of its parent, `inset` away from it, with `size` along
    /// that axis (the way layout groups place children).
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    /// Stretches over the whole parent rectangle (anchors 0..1, no size delta, centred).
    void StretchToParent();

    /// Bottom-left, top-left, top-right, bottom-right in world space (screen pixels on a root
    /// canvas).
    std::array<Vec2, 4> WorldCorners() const;
    /// The smallest upright rectangle holding the world corners.
    RectF WorldBounds() const;
    /// Whether a screen point lies inside the rectangle, rotation and scale included.
    bool ContainsScreenPoint(Vec2 screenPoint) const;

    /// The parent's rectangle transform, or null (always null for a root canvas, which takes
    /// its rectangle from the screen).
    RectTransform* ParentRect() const;
    /// The size of the parent's rectangle (zero without one).
    Vec2 ParentSize() const;
    /// The nearest canvas on this object or above it, or null.
    Canvas* GetCanvas() const;

    /// Layout pass: when the parent's rectangle moved the anchor reference point since the last
    /// pass, move the Transform by as much, so the anchored position holds.
    void FollowParent();

private:
    friend class Canvas;
    Vec2 AnchorReference() const;
    void Remember(Vec2 reference);

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100.0f, 100.0f};

    RectTransform* LookUpParentRect() const;

    mutable RectTransform* passParent = nullptr;
    mutable std::uint64_t passParentStamp = 0;
    // The reference point the Transform's local position was last measured from.
    Vec2 lastReference;
    const void* lastParent = nullptr;
    bool hasReference = false;
};

}  // namespace engine::ui
