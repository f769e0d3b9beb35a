/*
 * Converts between local and world poses along the parent chain and keeps derived world values
 * until something above them changes. A change marks the transform and its descendants stale; the
 * next read refreshes the ancestors first, drops the kept values and derives just the one asked
 * for. A fresh transform therefore has only fresh ancestors, which lets Invalidate stop early.
 * Hierarchy edits keep the parent pointer and the children or root list in step, and report
 * activity changes to the scene.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
// An axis scaled to nearly zero gives 0 instead of infinity: (2, 0, 4) becomes (0.5, 0, 0.25).
Vec3 SafeInverse(Vec3 s) {
    auto inv = [](float v) { return std::fabs(v) < 1e-12f ? 0.0f : 1.0f / v; };
    return {inv(s.x), inv(s.y), inv(s.z)};
}
}  // namespace

// Scales, rotates, then moves, and hands the result up to the parent. With no rotation, scale 2
// and position x = 1, a local x of 3 becomes 7.
Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 p = localPosition + localRotation.Rotate(Vec3::Scale(localScale, local));
    return parent ? parent->TransformPoint(p) : p;
}

// Undoes the steps in reverse, outermost parent first: x = 7 becomes (7 - 1) / 2 = 3. An axis with
// zero scale comes back as 0.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 inParent = parent ? parent->InverseTransformPoint(world) : world;
    return Vec3::Scale(SafeInverse(localScale),
                       localRotation.Inverse().Rotate(inParent - localPosition));
}

// Must follow every change of the local pose or parent. An already stale transform has no fresh
// descendants, so the walk can end there.
void Transform::Invalidate() {
    if (stale) return;
    stale = true;
    // Counted at the change from fresh to stale: a pose read since then saw the previous count.
    ++poseChanges;
    // A child read since the last walk cleared the mark; until then they are all stale already.
    if (childrenStale) return;
    for (Transform* child : children) child->Invalidate();
    childrenStale = true;
}

void Transform::Refresh() const {
    if (!stale) return;
    if (parent) {
        parent->Refresh();
        // This child is about to be fresh, so the parent's next Invalidate has to walk its
        // children again.
        parent->childrenStale = false;
    }
    kept = 0;
    stale = false;
}

bool Transform::DeriveWorldIdentity() const {
    Refresh();
    if (!(kept & KEPT_IDENTITY)) {
        // Compared exactly; a near miss only means the full calculation is used.
        const Quat none;
        const bool local = localPosition == Vec3() && localScale == Vec3::One() &&
                           localRotation.x == none.x && localRotation.y == none.y &&
                           localRotation.z == none.z && localRotation.w == none.w;
        cachedIdentity = local && (!parent || parent->IsWorldIdentity());
        kept |= KEPT_IDENTITY;
    }
    return cachedIdentity;
}

Vec3 Transform::DerivePosition() const {
    Refresh();
    if (!(kept & KEPT_POSITION)) {
        cachedPosition = !parent || parent->IsWorldIdentity()
                             ? localPosition
                             : parent->TransformPoint(localPosition);
        kept |= KEPT_POSITION;
    }
    return cachedPosition;
}

void Transform::SetPosition(Vec3 world) {
    localPosition =
        !parent || parent->IsWorldIdentity() ? world : parent->InverseTransformPoint(world);
    Invalidate();
    // The new world position is known: keep it rather than derive it again.
    if (!parent || parent->IsWorldIdentity()) {
        // Refresh has to come before the bit is set, since it clears all kept bits.
        Refresh();
        cachedPosition = world;
        kept |= KEPT_POSITION;
    }
}

Quat Transform::Rotation() const {
    Refresh();
    if (!(kept & KEPT_ROTATION)) {
        // Normalized so rounding errors do not build up down a deep chain.
        cachedRotation = parent ? (parent->Rotation() * localRotation).Normalized() : localRotation;
        kept |= KEPT_ROTATION;
    }
    return cachedRotation;
}

void Transform::SetRotation(Quat world) {
    // World is parent times local, so the parent's inverse goes on the left.
    localRotation = (parent ? parent->Rotation().Inverse() * world : world).Normalized();
    Invalidate();
}

// A plain product per axis that ignores rotation, so it is only approximate under a rotated,
// unevenly scaled parent.
Vec3 Transform::LossyScale() const {
    Refresh();
    if (!(kept & KEPT_SCALE)) {
        cachedScale = parent ? Vec3::Scale(parent->LossyScale(), localScale) : localScale;
        kept |= KEPT_SCALE;
    }
    return cachedScale;
}

// A transform counts as its own child here, which makes SetParent refuse itself as parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent) {
        if (t == &ancestor) return true;
    }
    return false;
}

// Depth first: a match deep under the first child wins over the second child. The transform itself
// is not tested.
Transform* Transform::Find(std::string_view name) const {
    for (Transform* child : children) {
        if (child->owner.Name() == name) return child;
        if (Transform* deeper = child->Find(name)) return deeper;
    }
    return nullptr;
}

std::size_t Transform::SiblingCount() const {
    return parent ? parent->children.size() : owner.GetScene().roots.size();
}

int Transform::SiblingIndex() const {
    const auto& list = parent ? parent->children : owner.GetScene().roots;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = parent ? parent->children : owner.GetScene().roots;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // Clamped after the removal: in a list of 3, index 5 becomes 2, the last place.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

// Leaves the transform in no list at all; SetParent adds it to the new one at once.
void Transform::DetachFromParent() {
    auto& list = parent ? parent->children : owner.GetScene().roots;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    parent = nullptr;
    Invalidate();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent) return;
    if (newParent && newParent->IsChildOf(*this)) {
        assert(!"SetParent would make a cycle");
        return;
    }
    bool wasActive = owner.ActiveInHierarchy();
    // The world pose must be read while the old parent is still linked.
    Vec3 worldPos = Position();
    Quat worldRot = Rotation();
    Vec3 worldScale = LossyScale();

    DetachFromParent();
    parent = newParent;
    (newParent ? newParent->children : owner.GetScene().roots).push_back(this);
    owner.RefreshActiveInHierarchy();

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vec3 parentScale = parent ? parent->LossyScale() : Vec3::One();
        localScale = Vec3::Scale(worldScale, SafeInverse(parentScale));
        Invalidate();
    }
    // Reported last, so callbacks see the final parent and pose.
    bool isActive = owner.ActiveInHierarchy();
    if (wasActive != isActive) {
        if (isActive)
            owner.GetScene().OnActivated(owner);
        else
            owner.GetScene().OnDeactivated(owner);
    }
}

}  // namespace engine
