#pragma once
// Position, rotation and scale of a scene object relative to its parent. World values are
// derived from the parent chain when first asked after a change and kept until the next change of
// this transform or of an ancestor, so moving a parent moves its children at once.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return owner; }

    Vec3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(Vec3 p) {
        localPosition = p;
        Invalidate();
    }
    Quat LocalRotation() const { return localRotation; }
    void SetLocalRotation(Quat q) {
        localRotation = q.Normalized();
        Invalidate();
    }
    /// Degrees.
    Vec3 LocalEulerAngles() const { return localRotation.ToEuler(); }
    void SetLocalEulerAngles(Vec3 degrees) {
        localRotation = Quat::FromEuler(degrees);
        Invalidate();
    }
    Vec3 LocalScale() const { return localScale; }
    void SetLocalScale(Vec3 s) {
        localScale = s;
        Invalidate();
    }

    Vec3 Position() const {
        if (!stale && (kept & KEPT_POSITION)) return cachedPosition;
        return DerivePosition();
    }
    void SetPosition(Vec3 world);
    Quat Rotation() const;
    void SetRotation(Quat world);
    Vec3 EulerAngles() const { return Rotation().ToEuler(); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::FromEuler(degrees)); }
    /// World scale, ignoring any shear from rotated, unevenly scaled parents.
    Vec3 LossyScale() const;

    /// Local point of this transform to world space.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    /// Direction of this transform's local +X and +Y axes in world space.
    Vec3 Right() const { return Rotation().Rotate({1, 0, 0}); }
    Vec3 Up() const { return Rotation().Rotate({0, 1, 0}); }
    void Translate(Vec3 worldDelta) { SetPosition(Position() + worldDelta); }

    /// No translation, rotation or scale from this transform up to the root: points of its
    /// children are their world points as they are (exactly as the full product would give).
    bool IsWorldIdentity() const {
        if (!stale && (kept & KEPT_IDENTITY)) return cachedIdentity;
        return DeriveWorldIdentity();
    }

    /// Grows whenever the world pose may have changed (this transform's or an ancestor's): a
    /// reader that keeps the count it last saw knows whether to read the pose again.
    std::uint32_t PoseChanges() const { return poseChanges; }

    Transform* Parent() const { return parent; }
    /// Re-parents now; with `worldPositionStays` the world pose is kept. Refuses cycles.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    const std::vector<Transform*>& Children() const { return children; }
    std::size_t ChildCount() const { return children.size(); }
    Transform* GetChild(std::size_t index) const {
        return index < children.size() ? children[index] : nullptr;
    }
    /// Order among siblings; drawing of UI follows it.
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingCount()) - 1); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Transform& ancestor) const;
    /// Child of this transform (at any depth) with the given object name, or null.
    Transform* Find(std::string_view name) const;

private:
    friend class Scene;
    std::size_t SiblingCount() const;
    void DetachFromParent();
    /// Marks the world values of this transform and its descendants as out of date. A stale
    /// transform's descendants are all stale, so the walk stops at the first stale one; and
    /// after a walk the children are not visited again until one of them is read.
    void Invalidate();
    /// Drops the kept world values when they are out of date (refreshing the parent first).
    void Refresh() const;
    Vec3 DerivePosition() const;
    bool DeriveWorldIdentity() const;

    enum : unsigned char {
        KEPT_POSITION = 1,
        KEPT_ROTATION = 2,
        KEPT_SCALE = 4,
        KEPT_IDENTITY = 8,
    };

    // What moving an object touches comes first, so that a move reads one cache line.
    GameObject& owner;
    Transform* parent = nullptr;
    Vec3 localPosition;
    mutable bool stale = true;
    /// Every descendant is known stale: moving this transform again need not visit them.
    mutable bool childrenStale = false;
    mutable unsigned char kept = 0;
    mutable bool cachedIdentity = false;
    std::uint32_t poseChanges = 0;
    mutable Vec3 cachedPosition;
    Quat localRotation;
    Vec3 localScale = Vec3::One();
    std::vector<Transform*> children;
    mutable Quat cachedRotation;
    mutable Vec3 cachedScale;
};

}  // namespace engine
