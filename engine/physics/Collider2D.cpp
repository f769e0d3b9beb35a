/*
 * Keeps a collider's settings and passes changes on to the physics system while it is registered
 * there. Enabling registers it and disabling unregisters it; in between, setters find the system
 * pointer and shape id set. Otherwise they only store the value.
 */
#include "engine/physics/Collider2D.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

void Collider2D::SetIsTrigger(bool value) {
    if (isTrigger == value) return;
    isTrigger = value;
    // The flag is switched on the existing shape, without a reshape.
    if (system && id) system->World().SetTrigger(id, value);
}

void Collider2D::SetOffset(Vec2 value) {
    offset = value;
    ShapeChanged();
}

void Collider2D::SetDensity(float value) {
    // Negative, infinite and NaN densities become zero.
    density = std::isfinite(value) && value > 0.0f ? value : 0.0f;
    ShapeChanged();
}

bool Collider2D::CompareTag(std::string_view tag) const {
    return GetGameObject().CompareTag(tag);
}

void Collider2D::ShapeChanged() {
    if (system && id) system->Reshape(*this);
}

void Collider2D::OnEnable() {
    // Without a physics system the collider stays unregistered, and disabling it then does
    // nothing.
    if (PhysicsSystem* physics = PhysicsSystem::Find(GetScene(), *this)) physics->Register(*this);
}

void Collider2D::OnDisable() {
    if (system) system->Unregister(*this);
}

}  // namespace engine
