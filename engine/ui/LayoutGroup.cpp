/*
 * Measures and places children along two axes with different rules: on the group's main axis they
 * line up and share the room, on the other each is fitted by itself. Calculate sums or maximises
 * the children's sizes and answers the size queries; SetLayout uses the same totals to position
 * them. Both get their numbers from ChildSizes, so what a group reports and what it places follow
 * one set of rules.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIPass.h"

namespace engine::ui {

namespace {

// Keeps sibling order. The pointers are non-null because TakesPartInLayout has already required a
// RectTransform.
std::vector<RectTransform*> LaidOutChildren(const Transform& parent) {
    std::vector<RectTransform*> children;
    for (Transform* child : parent.Children()) {
        GameObject& o = child->GetGameObject();
        if (o.IsDestroyed() || !TakesPartInLayout(o)) continue;
        children.push_back(detail::Find<RectTransform>(o, detail::kRectTransform));
    }
    return children;
}

float Component2(Vec2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

}  // namespace

float LayoutGroup::PaddingAlong(int axis) const {
    return axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
}

// Turns the anchor into a fraction of the spare room: UpperCenter (1) gives 0.5 along x and 0
// along y, LowerLeft (6) gives 0 and 1.
float LayoutGroup::Alignment(int axis) const {
    int a = static_cast<int>(childAlignment);
    // Along y the fraction runs from the top edge down, like the placement.
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

void LayoutGroup::ChildSizes(RectTransform& child, int axis, float& min, float& preferred,
                             float& flexible) const {
    // A size the group does not control is fixed, so the child's current size serves as both
    // minimum and preferred.
    if (!controlSize[axis]) {
        min = Component2(child.SizeDelta(), axis);
        preferred = min;
        flexible = 0.0f;
    } else {
        LayoutSizes sizes = GetLayoutSizes(child.GetGameObject(), axis);
        min = sizes.min;
        preferred = sizes.preferred;
        flexible = sizes.flexible;
    }
    // Gives even an inflexible child a share of spare room. On an uncontrolled axis this widens
    // the child's slot, not the child.
    if (forceExpand[axis]) flexible = std::max(flexible, 1.0f);
}

LayoutGroup::Totals LayoutGroup::Calculate(int axis) const {
    float pad = PaddingAlong(axis);
    Totals t{pad, pad, 0.0f};
    // True across the group's direction: axis 0 of a column, axis 1 of a row. For preferred sizes
    // 30 and 50, spacing 10 and total padding 4, the main axis gives 94 and the cross axis 54.
    bool alongOtherAxis = vertical != (axis == 1);
    std::vector<RectTransform*> children = LaidOutChildren(GetTransform());
    for (RectTransform* child : children) {
        float min = 0, preferred = 0, flexible = 0;
        ChildSizes(*child, axis, min, preferred, flexible);
        if (alongOtherAxis) {
            t.min = std::max(min + pad, t.min);
            t.preferred = std::max(preferred + pad, t.preferred);
            t.flexible = std::max(flexible, t.flexible);
        } else {
            t.min += min + spacing;
            t.preferred += preferred + spacing;
            t.flexible += flexible;
        }
    }
    // The loop added spacing after each child, so the last one is taken back. An empty group has
    // none to remove and measures just its padding.
    if (!alongOtherAxis && !children.empty()) {
        t.min -= spacing;
        t.preferred -= spacing;
    }
    t.preferred = std::max(t.min, t.preferred);
    return t;
}

float LayoutGroup::MinSize(int axis) const {
    return Calculate(axis).min;
}

float LayoutGroup::PreferredSize(int axis) const {
    return Calculate(axis).preferred;
}

float LayoutGroup::FlexibleSize(int axis) const {
    return Calculate(axis).flexible;
}

// Distance from the left or top edge to the content. With size 200, padding 10 on both sides and
// 100 required, the surplus is 80, so centring starts at 50. A negative surplus shifts the start
// the other way.
float LayoutGroup::StartOffset(int axis, float requiredWithoutPadding) const {
    const auto* rect = OwnRect();
    float available = rect ? Component2(rect->Size(), axis) : 0.0f;
    float surplus = available - (requiredWithoutPadding + PaddingAlong(axis));
    return (axis == 0 ? padding.left : padding.top) + surplus * Alignment(axis);
}

RectTransform* LayoutGroup::OwnRect() const {
    return detail::Find<RectTransform>(GetGameObject(), detail::kRectTransform);
}

// Widths are set before heights, so a child whose height depends on its width is measured at its
// new width. The check here also covers SetChildrenAlongAxis, which uses the rectangle without
// testing it.
void LayoutGroup::SetLayout() {
    if (!OwnRect()) return;
    SetChildrenAlongAxis(0);
    SetChildrenAlongAxis(1);
}

void LayoutGroup::SetChildrenAlongAxis(int axis) {
    RectTransform* rect = OwnRect();
    float size = Component2(rect->Size(), axis);
    bool alongOtherAxis = vertical != (axis == 1);
    auto edge = axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top;
    float alignment = Alignment(axis);
    std::vector<RectTransform*> children = LaidOutChildren(GetTransform());

    if (alongOtherAxis) {
        float inner = size - PaddingAlong(axis);
        for (RectTransform* child : children) {
            float min = 0, preferred = 0, flexible = 0;
            ChildSizes(*child, axis, min, preferred, flexible);
            // A flexible child fills the inner size, others stop at their preferred size, and none
            // goes below its minimum. With inner 180, minimum 50 and preferred 120, the result is
            // 120, or 180 if flexible. The inner max keeps the clamp's bounds in order.
            float required = std::clamp(inner, min, std::max(min, flexible > 0 ? size : preferred));
            float start = StartOffset(axis, required);
            if (controlSize[axis]) {
                child->SetInsetAndSizeFromParentEdge(edge, start, required);
            } else {
                float current = Component2(child->SizeDelta(), axis);
                // The child keeps its size and is aligned within its slot: 40 centred in 100 moves
                // by 30.
                float offset = (required - current) * alignment;
                child->SetInsetAndSizeFromParentEdge(edge, start + offset, current);
            }
        }
        return;
    }

    Totals totals = Calculate(axis);
    float pos = axis == 0 ? padding.left : padding.top;
    float flexibleMultiplier = 0.0f;
    float surplus = size - totals.preferred;
    if (surplus > 0.0f) {
        // With no flexible child the whole block is shifted by the alignment; otherwise the
        // surplus is shared out and the block starts at the padding. Padding is subtracted because
        // StartOffset adds it again.
        if (totals.flexible == 0.0f) {
            pos = StartOffset(axis, totals.preferred - PaddingAlong(axis));
        } else {
            flexibleMultiplier = surplus / totals.flexible;
        }
    }
    float minMaxLerp = 0.0f;
    // How far the children grow from minimum to preferred: totals of 100 and 200 in a size of 150
    // give 0.5. Equal totals are skipped to avoid dividing by zero.
    if (totals.min != totals.preferred)
        minMaxLerp = Clamp01((size - totals.min) / (totals.preferred - totals.min));

    for (RectTransform* child : children) {
        float min = 0, preferred = 0, flexible = 0;
        ChildSizes(*child, axis, min, preferred, flexible);
        // With a surplus of 60 and a flexible total of 3, a child with flexible 2 gets 40 on top
        // of its preferred size.
        float childSize = min + (preferred - min) * minMaxLerp + flexible * flexibleMultiplier;
        if (controlSize[axis]) {
            child->SetInsetAndSizeFromParentEdge(edge, pos, childSize);
        } else {
            float current = Component2(child->SizeDelta(), axis);
            float offset = (childSize - current) * alignment;
            child->SetInsetAndSizeFromParentEdge(edge, pos + offset, current);
        }
        // Advances by the slot rather than the child's actual size, so uncontrolled children stay
        // evenly slotted.
        pos += childSize + spacing;
    }
}

}  // namespace engine::ui
