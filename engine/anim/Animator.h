#pragma once
// Plays an animation state machine on its object: scale and position offset act on the object's
// transform relative to its rest pose; opacity and colour go to sinks the scene wires to the
// object's renderers or UI elements. Parameters set in one frame take effect in the animator's
// next Update.

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine {

class Animator : public Component {
public:
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return controller.get(); }

    /// Unknown names are ignored (with a warning once), as a missing parameter is not fatal.
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);

    /// Name of the current state of layer 0 ("" without a controller).
    const std::string& CurrentStateName() const { return state; }
    bool IsInState(const std::string& name) const { return state == name; }
    /// Seconds spent in the current state.
    float StateTime() const { return stateTime; }

    /// Animate with unscaled time, for panels that move while the game is paused.
    bool useUnscaledTime = true;
    /// The transform scale and offset curves move; the animator's own when null. A child lets
    /// the object itself be placed by game code while its visuals animate.
    Transform* motionTarget = nullptr;
    std::function<void(float)> opacityTarget;
    std::function<void(Color)> colorTarget;

    void Awake() override;
    void Update() override;
    /// Advances by `seconds`, takes due transitions and applies the clip (Update calls it).
    void Advance(float seconds);
    /// Takes the rest pose from the transform again (after the scene moved the object).
    void CaptureRestPose();

private:
    void Enter(const std::string& name);
    bool TryTransition();
    bool ConditionsHold(const AnimatorTransition& t) const;
    void Apply();
    const AnimationClip* CurrentClip() const;

    std::shared_ptr<const AnimatorController> controller;
    std::map<std::string, bool> bools;
    std::map<std::string, bool> triggers;
    std::string state;
    /// The current state's clip, or null.
    const AnimationClip* clip = nullptr;
    float stateTime = 0.0f;
    Vec3 restScale = Vec3::One();
    Vec3 restPosition;
    bool restCaptured = false;
};

}  // namespace engine
