#pragma once
// Places the active children of its element in a row or a column, in sibling order: padding
// inside the element's rectangle, spacing between children, an alignment for the block when the
// children take less room than there is, and, when it controls the children's sizes, their
// preferred sizes stretched into spare room by their flexible sizes (or squeezed toward their
// minimum sizes when room is short). Placed children are anchored to the top-left corner.
//
// The UI system runs it in its layout pass, from the canvas down, before the children's own
// groups; its sizes feed a parent group that asks for them.

#include "engine/core/Component.h"
#include "engine/ui/LayoutSource.h"

namespace engine::ui {

class RectTransform;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct Padding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

class LayoutGroup : public Component, public LayoutSource {
public:
    Padding GetPadding() const { return padding; }
    void SetPadding(Padding value) { padding = value; }
    float Spacing() const { return spacing; }
    void SetSpacing(float value) { spacing = value; }
    TextAnchor ChildAlignment() const { return childAlignment; }
    void SetChildAlignment(TextAnchor value) { childAlignment = value; }
    bool ChildControlWidth() const { return controlSize[0]; }
    bool ChildControlHeight() const { return controlSize[1]; }
    void SetChildControlWidth(bool value) { controlSize[0] = value; }
    void SetChildControlHeight(bool value) { controlSize[1] = value; }
    bool ChildForceExpandWidth() const { return forceExpand[0]; }
    bool ChildForceExpandHeight() const { return forceExpand[1]; }
    void SetChildForceExpandWidth(bool value) { forceExpand[0] = value; }
    void SetChildForceExpandHeight(bool value) { forceExpand[1] = value; }

    /// Places the children now.
    void SetLayout();

    float MinSize(int axis) const override;
    float PreferredSize(int axis) const override;
    float FlexibleSize(int axis) const override;

protected:
    explicit LayoutGroup(bool vertical) : vertical(vertical) {}

private:
    struct Totals {
        float min = 0.0f;
        float preferred = 0.0f;
        float flexible = 0.0f;
    };
    Totals Calculate(int axis) const;
    void SetChildrenAlongAxis(int axis);
    float PaddingAlong(int axis) const;
    RectTransform* OwnRect() const;
    float Alignment(int axis) const;
    float StartOffset(int axis, float requiredWithoutPadding) const;
    void ChildSizes(RectTransform& child, int axis, float& min, float& preferred,
                    float& flexible) const;

    bool vertical;
    Padding padding;
    float spacing = 0.0f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool controlSize[2] = {false, false};
    bool forceExpand[2] = {true, true};
};

}  // namespace engine::ui
