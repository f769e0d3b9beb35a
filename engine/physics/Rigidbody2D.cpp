/*
 * Mirrors a component's settings into its physics body whenever one exists. Without a body, the
 * setters change only stored fields, and the velocities go to separate pending values that the
 * getters read back. World calls test `body` alone before using `system`, so `system` must be set
 * for as long as `body` is. OnEnable hands the component to the physics system, and OnDisable
 * takes it out again.
 */
#include "engine/physics/Rigidbody2D.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

void Rigidbody2D::SetBodyType(BodyType value) {
    if (type == value) return;
    type = value;
    if (body) system->World().SetBodyType(body, value);
}

void Rigidbody2D::SetGravityScale(float value) {
    // NaN or infinity keeps the previous scale, unlike SetMass, which turns such values into 0.
    if (!std::isfinite(value)) return;
    gravityScale = value;
    if (body) system->World().SetGravityScale(body, value);
}

Vec2 Rigidbody2D::Velocity() const {
    return body ? system->World().LinearVelocity(body) : pendingVelocity;
}

void Rigidbody2D::SetVelocity(Vec2 value) {
    if (body)
        system->World().SetLinearVelocity(body, value);
    else
        pendingVelocity = value;
}

float Rigidbody2D::AngularVelocity() const {
    return body ? system->World().AngularVelocity(body) : pendingAngularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float value) {
    if (body)
        system->World().SetAngularVelocity(body, value);
    else
        pendingAngularVelocity = value;
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    // A force has no pending counterpart as velocity does, so one given without a body is lost.
    if (!body) return;
    if (mode == ForceMode2D::Impulse)
        system->World().AddImpulse(body, force);
    else
        system->World().AddForce(body, force);
}

void Rigidbody2D::SetSimulated(bool value) {
    simulated = value;
    if (body) system->World().SetSimulated(body, value);
}

void Rigidbody2D::SetMass(float value) {
    // Zero, negative and non-finite input all store 0: -2 becomes 0, while 2.5 stays 2.5.
    mass = std::isfinite(value) && value > 0.0f ? value : 0.0f;
    if (body) system->World().SetMass(body, mass);
}

void Rigidbody2D::SetFreezeRotation(bool value) {
    freezeRotation = value;
    if (body) system->World().SetFixedRotation(body, value);
}

Vec2 Rigidbody2D::Position() const {
    return body ? system->World().Position(body) : GetTransform().Position().XY();
}

void Rigidbody2D::OnEnable() {
    // When Find gives null, the component stays unregistered and the null `system` turns OnDisable
    // into a no-op.
    if (PhysicsSystem* physics = PhysicsSystem::Find(GetScene(), *this)) physics->Register(*this);
}

void Rigidbody2D::OnDisable() {
    if (system) system->Unregister(*this);
}

}  // namespace engine
