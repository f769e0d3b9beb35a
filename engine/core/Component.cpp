/*
 * Links a component to its scene through the owning object. State changes are recorded in flags
 * here, and the scene is told only when it has to act. The scene accessors need an owner, so they
 * cannot be used in a constructor.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

Scene& Component::GetScene() const {
    return owner->GetScene();
}
const FrameClock& Component::Clock() const {
    return owner->GetScene().Clock();
}
Random& Component::Rng() const {
    return owner->GetScene().Rng();
}
Random& Component::EffectsRng() const {
    return owner->GetScene().EffectsRng();
}

bool Component::IsActiveAndEnabled() const {
    return enabled && !IsDestroyed() && owner->ActiveInHierarchy();
}

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    // Before Awake only the flag is kept.
    if (!awake || IsDestroyed()) return;
    if (value)
        GetScene().Enable(*this);
    else
        GetScene().Disable(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (IsDestroyed() || !owner->ActiveInHierarchy()) return {};  // nothing would ever resume it
    return GetScene().Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    GetScene().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    GetScene().Routines().StopAll(this);
}

void Component::SetResting(bool value) {
    if (resting == value) return;
    resting = value;
    // Without an owner yet, as in a constructor, the flag alone is stored.
    if (owner) GetScene().UpdateLive(*this);
}

}  // namespace engine
