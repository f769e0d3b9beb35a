/*
 * Changes one part of a transform by reading the current vector, replacing or adding to a
 * component and writing the whole vector back. The additive shortcuts funnel into the two vector
 * overloads, one for world and one for local position. Each call is a separate read and write, so
 * changing several axes costs less through the overloads that take x, y and z together.
 */
#include "framework/util/TransformUtils.h"

#include "engine/core/Transform.h"

namespace Vellum {

using engine::Transform;
using engine::Vec3;

void TransformUtils::AddPosition(Transform& tr, Vec3 position) {
    // The offset runs along the world axes, whatever the transform's own rotation.
    tr.SetPosition(tr.Position() + position);
}
void TransformUtils::AddPosition(Transform& tr, float x, float y, float z) {
    AddPosition(tr, Vec3{x, y, z});
}
void TransformUtils::AddPositionX(Transform& tr, float v) {
    // Zero on the other axes leaves them as they were.
    AddPosition(tr, Vec3{v, 0, 0});
}
void TransformUtils::AddPositionY(Transform& tr, float v) {
    AddPosition(tr, Vec3{0, v, 0});
}
void TransformUtils::AddPositionZ(Transform& tr, float v) {
    AddPosition(tr, Vec3{0, 0, v});
}

void TransformUtils::AddLocalPosition(Transform& tr, Vec3 position) {
    // The offset is added in the parent's space, so under a parent scaled by 2 a local step of 1
    // moves the object 2 world units.
    tr.SetLocalPosition(tr.LocalPosition() + position);
}
void TransformUtils::AddLocalPosition(Transform& tr, float x, float y, float z) {
    AddLocalPosition(tr, Vec3{x, y, z});
}
void TransformUtils::AddLocalPositionX(Transform& tr, float v) {
    AddLocalPosition(tr, Vec3{v, 0, 0});
}
void TransformUtils::AddLocalPositionY(Transform& tr, float v) {
    AddLocalPosition(tr, Vec3{0, v, 0});
}
void TransformUtils::AddLocalPositionZ(Transform& tr, float v) {
    AddLocalPosition(tr, Vec3{0, 0, v});
}

void TransformUtils::SetPosition(Transform& tr, float x, float y, float z) {
    tr.SetPosition({x, y, z});
}
void TransformUtils::SetPositionX(Transform& tr, float v) {
    // Reads the world position so that y and z survive: (1, 2, 3) with v = 9 becomes (9, 2, 3).
    Vec3 p = tr.Position();
    tr.SetPosition({v, p.y, p.z});
}
void TransformUtils::SetPositionY(Transform& tr, float v) {
    Vec3 p = tr.Position();
    tr.SetPosition({p.x, v, p.z});
}
void TransformUtils::SetPositionZ(Transform& tr, float v) {
    Vec3 p = tr.Position();
    tr.SetPosition({p.x, p.y, v});
}

void TransformUtils::SetLocalPosition(Transform& tr, float x, float y, float z) {
    tr.SetLocalPosition({x, y, z});
}
void TransformUtils::SetLocalPositionX(Transform& tr, float v) {
    // Same pattern in the parent's space; mixing in the world position here would shift y and z
    // under a moved parent.
    Vec3 p = tr.LocalPosition();
    tr.SetLocalPosition({v, p.y, p.z});
}
void TransformUtils::SetLocalPositionY(Transform& tr, float v) {
    Vec3 p = tr.LocalPosition();
    tr.SetLocalPosition({p.x, v, p.z});
}
void TransformUtils::SetLocalPositionZ(Transform& tr, float v) {
    Vec3 p = tr.LocalPosition();
    tr.SetLocalPosition({p.x, p.y, v});
}

void TransformUtils::SetLocalScale(Transform& tr, Vec3 scale) {
    tr.SetLocalScale(scale);
}
void TransformUtils::SetLocalScale(Transform& tr, float x, float y, float z) {
    tr.SetLocalScale({x, y, z});
}
void TransformUtils::SetLocalScaleX(Transform& tr, float v) {
    // The value replaces the scale factor and does not multiply it: setting 2 on a scale of 3
    // gives 2.
    Vec3 s = tr.LocalScale();
    tr.SetLocalScale({v, s.y, s.z});
}
void TransformUtils::SetLocalScaleY(Transform& tr, float v) {
    Vec3 s = tr.LocalScale();
    tr.SetLocalScale({s.x, v, s.z});
}
void TransformUtils::SetLocalScaleZ(Transform& tr, float v) {
    Vec3 s = tr.LocalScale();
    tr.SetLocalScale({s.x, s.y, v});
}

void TransformUtils::SetLocalRotationX(Transform& tr, float angle) {
    // The angle is absolute, not a turn added to the present one. The other two come from the
    // current Euler angles, and one rotation can be written as several Euler triples, so they may
    // differ from values set earlier.
    Vec3 e = tr.LocalEulerAngles();
    tr.SetLocalEulerAngles({angle, e.y, e.z});
}
void TransformUtils::SetLocalRotationY(Transform& tr, float angle) {
    Vec3 e = tr.LocalEulerAngles();
    tr.SetLocalEulerAngles({e.x, angle, e.z});
}
void TransformUtils::SetLocalRotationZ(Transform& tr, float angle) {
    Vec3 e = tr.LocalEulerAngles();
    tr.SetLocalEulerAngles({e.x, e.y, angle});
}

}  // namespace Vellum
