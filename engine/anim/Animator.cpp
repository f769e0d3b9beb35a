/*
 * Steps a state machine and writes the current clip's values to a transform and two optional
 * callbacks. SetController resets the parameters and enters the default state; from then on Update
 * calls Advance, which adds time, takes transitions and applies the clip. Scale and offset are
 * computed from the captured rest pose each time, so they do not build up from frame to frame.
 */
#include "engine/anim/Animator.h"

#include "engine/core/FrameClock.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace engine {

void Animator::Awake() {
    if (!restCaptured) CaptureRestPose();
}

// Reads motionTarget when it is set, so assign that before the first capture or capture again
// afterwards.
void Animator::CaptureRestPose() {
    Transform& t = motionTarget ? *motionTarget : GetTransform();
    restScale = t.LocalScale();
    restPosition = t.LocalPosition();
    restCaptured = true;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> value) {
    controller = std::move(value);
    bools.clear();
    triggers.clear();
    state.clear();
    // This pointer leads into the previous controller, so it must not outlive the switch.
    clip = nullptr;
    if (!controller) return;
    for (const auto& [name, kind] : controller->Parameters()) {
        (kind == AnimatorParameterKind::Bool ? bools : triggers)[name] = false;
    }
    // SetController may run before Awake. The rest pose has to be taken before Apply moves the
    // transform.
    if (!restCaptured) CaptureRestPose();
    Enter(controller->DefaultState());
    Apply();
}

void Animator::SetBool(const std::string& name, bool value) {
    auto it = bools.find(name);
    if (it == bools.end()) {
        Log::Warning("animator of {0} has no bool \"{1}\"", GetGameObject().Name(), name);
        return;
    }
    it->second = value;
}

bool Animator::GetBool(const std::string& name) const {
    auto it = bools.find(name);
    return it != bools.end() && it->second;
}

void Animator::SetTrigger(const std::string& name) {
    auto it = triggers.find(name);
    if (it == triggers.end()) {
        Log::Warning("animator of {0} has no trigger \"{1}\"", GetGameObject().Name(), name);
        return;
    }
    // Stays set until a taken transition uses it, ResetTrigger clears it or the controller is
    // replaced.
    it->second = true;
}

void Animator::ResetTrigger(const std::string& name) {
    if (auto it = triggers.find(name); it != triggers.end()) it->second = false;
}

void Animator::Update() {
    Advance(useUnscaledTime ? Clock().UnscaledDeltaTime() : Clock().DeltaTime());
}

void Animator::Advance(float seconds) {
    if (!controller) return;
    stateTime += seconds;
    // A few chained transitions per frame let zero-length states pass at once, without a loop
    // of "any state" transitions locking the frame.
    for (int i = 0; i < 8 && TryTransition(); ++i) {
    }
    Apply();
}

const AnimationClip* Animator::CurrentClip() const {
    return clip;
}

// All conditions must hold, and an undeclared parameter fails. With onClipEnd, a looping clip
// never ends, while a state without a clip counts as ended at once.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        if (auto b = bools.find(c.parameter); b != bools.end()) {
            if (b->second != c.value) return false;
        } else if (auto tr = triggers.find(c.parameter); tr != triggers.end()) {
            if (!tr->second) return false;
        } else {
            return false;
        }
    }
    if (t.onClipEnd) {
        const AnimationClip* clip = CurrentClip();
        float length = clip ? clip->duration : 0.0f;
        if ((clip && clip->loop) || stateTime < length) return false;
    }
    return true;
}

bool Animator::TryTransition() {
    for (const AnimatorTransition& t : controller->Transitions()) {
        if (t.from != "*" && t.from != state) continue;
        // Without this, an any-state transition on a bool that stays true would keep restarting
        // its own target.
        if (t.from == "*" && t.to == state) continue;
        if (!ConditionsHold(t)) continue;
        // Clears just the triggers this transition tested; others stay pending.
        for (const AnimatorCondition& c : t.conditions) {
            if (auto tr = triggers.find(c.parameter); tr != triggers.end()) tr->second = false;
        }
        Enter(t.to);
        return true;
    }
    return false;
}

void Animator::Enter(const std::string& name) {
    state = name;
    // Time past the end of the old clip is dropped: leaving a 0.3 second clip at 0.33 starts the
    // next state at 0, not 0.03.
    stateTime = 0.0f;
    // The controller never changes once given: the state's clip is found once per entry.
    const AnimatorState* s = controller ? controller->FindState(state) : nullptr;
    clip = s && !s->clip.empty() ? controller->FindClip(s->clip) : nullptr;
}

void Animator::Apply() {
    // A state without a clip leaves the last applied values in place.
    if (!clip) return;
    float t = stateTime;
    // With a duration of 0.3, a state time of 0.7 samples at 0.1. The zero test matters because
    // fmod by zero gives NaN.
    if (clip->loop && clip->duration > 0.0f) t = std::fmod(t, clip->duration);
    Transform& tr = motionTarget ? *motionTarget : GetTransform();
    if (!clip->scale.Empty()) {
        float s = Sample(clip->scale, t, clip->ease);
        tr.SetLocalScale({restScale.x * s, restScale.y * s, restScale.z * s});
    }
    if (!clip->offset.Empty())
        tr.SetLocalPosition(restPosition + Sample(clip->offset, t, clip->ease));
    if (!clip->opacity.Empty() && opacityTarget)
        opacityTarget(Sample(clip->opacity, t, clip->ease));
    if (!clip->color.Empty() && colorTarget) colorTarget(Sample(clip->color, t, clip->ease));
}

}  // namespace engine
