#pragma once
// Base of every behaviour attached to a scene object. The scene calls the lifecycle methods in
// the frame order of the host: Awake when the object is first active, Start before the first
// Update, then Update and LateUpdate every frame while active and enabled.

#include <cstdint>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider2D;
class FrameClock;
class GameObject;
class Random;
class Scene;
class Transform;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    virtual void Awake() {}
    virtual void Start() {}
    /// The scene stops calling a component whose Update (or LateUpdate) is this default one.
    virtual void Update() { defaultUpdate = true; }
    virtual void LateUpdate() { defaultLateUpdate = true; }
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    /// Called once before release, only for components that were awake.
    virtual void OnDestroy() {}
    /// A trigger contact began; `other` is the collider of the other object.
    virtual void OnTriggerEnter2D(Collider2D& other) { (void)other; }
    virtual void OnApplicationFocus(bool focused) { (void)focused; }
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    /// Lower values run earlier in every stage (creation, first frame, updates). Default 0.
    virtual int ExecutionOrder() const { return 0; }

    GameObject& GetGameObject() const { return *owner; }
    Transform& GetTransform() const { return *transform; }
    Scene& GetScene() const;
    const FrameClock& Clock() const;
    Random& Rng() const;
    Random& EffectsRng() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;
    bool IsAwake() const { return awake; }

    /// Runs the routine to its first wait now; it stops when the object is deactivated or
    /// destroyed, or on StopRoutine / StopAllRoutines.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

protected:
    /// A component with nothing to do for now rests: the scene steps over its Update and
    /// LateUpdate without calling them until it stops resting.
    void SetResting(bool value);

private:
    friend class GameObject;
    friend class Scene;
    friend class RoutineScheduler;

    GameObject* owner = nullptr;
    /// The owner's transform, kept beside it: every frame of a moving component asks for it.
    Transform* transform = nullptr;
    bool enabled = true;
    bool awake = false;
    bool started = false;
    bool enabledCalled = false;  // OnEnable delivered and not yet matched by OnDisable
    bool startQueued = false;    // waiting in the scene's start queue
    bool defaultUpdate = false;
    bool defaultLateUpdate = false;
    bool resting = false;
    /// Place in the scene's Update and LateUpdate lists; NO_SLOT once out of one.
    static constexpr std::uint32_t NO_SLOT = 0xFFFFFFFFu;
    std::uint32_t stageSlots[2] = {NO_SLOT, NO_SLOT};
    int routineCount = 0;
    std::uint64_t sequence = 0;
};

}  // namespace engine
