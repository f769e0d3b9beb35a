/*
 * Works out an element's rectangle from its parent's and converts between anchored and Transform
 * positions. Sizes are not stored: Size() climbs the chain of parents on each call, and Rect() and
 * AnchorReference() build on it. The setters that move the element end in SetAnchoredPosition,
 * which writes the Transform and remembers the reference point it used. FollowParent later
 * compares that point with a fresh one and shifts the element by the difference.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIPass.h"

namespace engine::ui {

namespace {
Vec2 Lerp(Vec2 a, Vec2 b, Vec2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}
float& Axis(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
}  // namespace

RectTransform* RectTransform::ParentRect() const {
    std::uint64_t pass = detail::CurrentPass();
    if (pass == 0) return LookUpParentRect();
    // The stamp keeps the lookup, a null result included, for one pass. It starts at 0, which no
    // running pass has, so the first call in a pass looks the parent up.
    if (passParentStamp != pass) {
        passParent = LookUpParentRect();
        passParentStamp = pass;
    }
    return passParent;
}

RectTransform* RectTransform::LookUpParentRect() const {
    Transform* parent = GetTransform().Parent();
    if (!parent) return nullptr;
    const auto* canvas = detail::Find<Canvas>(GetGameObject(), detail::kCanvas);
    if (canvas && canvas->IsRootCanvas()) return nullptr;
    return detail::Find<RectTransform>(parent->GetGameObject(), detail::kRectTransform);
}

Vec2 RectTransform::ParentSize() const {
    RectTransform* parent = ParentRect();
    return parent ? parent->Size() : Vec2{};
}

Canvas* RectTransform::GetCanvas() const {
    return GetGameObject().GetComponentInParent<Canvas>();
}

Vec2 RectTransform::Size() const {
    Vec2 parent = ParentSize();
    // A parent 800 wide with anchors 0 and 1 and a delta of -20 gives 780; with equal anchors the
    // span is zero and the delta is the size.
    return {parent.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
            parent.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

RectF RectTransform::Rect() const {
    Vec2 size = Size();
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vec2 RectTransform::AnchorReference() const {
    RectTransform* parent = ParentRect();
    if (!parent) return {};
    RectF pr = parent->Rect();
    // With stretched anchors the pivot picks the point between them: anchors 0 and 1 with pivot
    // 0.25 in a parent spanning -400 to 400 give -200.
    Vec2 t = Lerp(anchorMin, anchorMax, pivot);
    return {pr.x + pr.width * t.x, pr.y + pr.height * t.y};
}

void RectTransform::Remember(Vec2 reference) {
    lastReference = reference;
    lastParent = GetTransform().Parent();
    hasReference = true;
}

Vec2 RectTransform::AnchoredPosition() const {
    if (!hasReference) return GetTransform().LocalPosition().XY();
    // Until the layout pass catches up with a parent's change, measure from the old reference:
    // that is where the element was placed from.
    bool current = hasReference && lastParent == GetTransform().Parent();
    // After a reparent the remembered point lies in the old parent's space, so a fresh one is
    // taken.
    Vec2 reference = current ? lastReference : AnchorReference();
    return GetTransform().LocalPosition().XY() - reference;
}

void RectTransform::SetAnchoredPosition(Vec2 value) {
    Vec2 reference = AnchorReference();
    Vec3 local = GetTransform().LocalPosition();
    GetTransform().SetLocalPosition({reference.x + value.x, reference.y + value.y, local.z});
    Remember(reference);
}

void RectTransform::SetAnchorMin(Vec2 value) {
    SetAnchors(value, anchorMax);
}

void RectTransform::SetAnchorMax(Vec2 value) {
    SetAnchors(anchorMin, value);
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    // Read before the anchors change, because after a reparent this value is computed from the
    // current anchors.
    Vec2 anchored = AnchoredPosition();
    anchorMin = min;
    anchorMax = max;
    SetAnchoredPosition(anchored);
}

void RectTransform::SetPivot(Vec2 value) {
    Vec2 anchored = AnchoredPosition();
    pivot = value;
    // The anchored position holds, so the rectangle shifts: with point anchors and width 100,
    // going from pivot 0.5 to 0 moves it 50 to the right.
    SetAnchoredPosition(anchored);
}

void RectTransform::SetSize(Vec2 size) {
    SetSizeAlongAxis(0, size.x);
    SetSizeAlongAxis(1, size.y);
}

void RectTransform::SetSizeAlongAxis(int axis, float size) {
    Vec2 parent = ParentSize();
    float span =
        axis == 0 ? (anchorMax.x - anchorMin.x) * parent.x : (anchorMax.y - anchorMin.y) * parent.y;
    Axis(sizeDelta, axis) = size - span;
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int axis = (edge == Edge::Left || edge == Edge::Right) ? 0 : 1;
    bool far = edge == Edge::Top || edge == Edge::Right;
    float end = far ? 1.0f : 0.0f;
    Vec2 anchored = AnchoredPosition();
    Axis(anchorMin, axis) = end;
    Axis(anchorMax, axis) = end;
    Axis(sizeDelta, axis) = size;
    float p = axis == 0 ? pivot.x : pivot.y;
    // Right edge, inset 10, size 100, pivot 0.5: -10 - 50 = -60, so the element's right side ends
    // 10 inside the parent's. The other axis keeps its anchored position.
    Axis(anchored, axis) = far ? -inset - size * (1.0f - p) : inset + size * p;
    SetAnchoredPosition(anchored);
}

void RectTransform::StretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    SetAnchoredPosition({0, 0});
}

std::array<Vec2, 4> RectTransform::WorldCorners() const {
    RectF r = Rect();
    const Transform& t = GetTransform();
    return {t.TransformPoint({r.x, r.y, 0}).XY(), t.TransformPoint({r.x, r.Top(), 0}).XY(),
            t.TransformPoint({r.Right(), r.Top(), 0}).XY(),
            t.TransformPoint({r.Right(), r.y, 0}).XY()};
}

RectF RectTransform::WorldBounds() const {
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (Vec2 c : WorldCorners()) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const {
    Vec3 scale = GetTransform().LossyScale();
    // A scale of zero cannot be inverted, and such an element covers no area to hit.
    if (scale.x == 0.0f || scale.y == 0.0f) return false;
    Vec2 local = GetTransform().InverseTransformPoint({screenPoint.x, screenPoint.y, 0}).XY();
    return Rect().Contains(local);
}

void RectTransform::FollowParent() {
    if (!hasReference) {
        SetAnchoredPosition(GetTransform().LocalPosition().XY());
        return;
    }
    Vec2 reference = AnchorReference();
    if (hasReference && lastParent == GetTransform().Parent() && !(reference == lastReference)) {
        Vec3 local = GetTransform().LocalPosition();
        // Adding the difference to the present position keeps movement made since the last pass:
        // if the reference goes from 400 to 500, a local 420 becomes 520 and stays 20 from it.
        GetTransform().SetLocalPosition({local.x + reference.x - lastReference.x,
                                         local.y + reference.y - lastReference.y, local.z});
    }
    Remember(reference);
}

}  // namespace engine::ui
