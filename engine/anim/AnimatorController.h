#pragma once
// An animation state machine definition loaded from JSON: named bool and trigger parameters,
// states that play clips, and transitions on parameters or at the end of a clip. Immutable once
// loaded; many animators share one controller.
//
//   {
//     "parameters": { "isShown": "bool", "Clicked": "trigger" },
//     "default": "Hidden",
//     "clips": { "show": { "duration": 0.3, "loop": false, "ease": "outBack",
//                          "scale":   [[0, 0.6], [0.3, 1]],
//                          "opacity": [[0, 0], [0.2, 1]],
//                          "offset":  [[0, [0, -80, 0]], [0.3, [0, 0, 0]]],
//                          "color":   [[0, [1, 1, 1, 1]], [0.3, [1, 0.8, 0.2, 1]]] } },
//     "states": { "Hidden": { "clip": "hidden" }, "Shown": { "clip": "show" } },
//     "transitions": [
//       { "from": "Hidden", "to": "Shown", "when": { "isShown": true } },
//       { "from": "Shown", "to": "Hidden", "when": { "isShown": false } },
//       { "from": "*", "to": "Pressed", "when": { "Clicked": true } },
//       { "from": "Pressed", "to": "Shown", "onClipEnd": true } ]
//   }

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/Result.h"

namespace engine {

enum class AnimatorParameterKind { Bool, Trigger };

/// A curve of keyframes over a clip's time, linearly interpolated and eased per segment.
template <class T>
struct AnimationCurve {
    std::vector<std::pair<float, T>> keys;  // time-ordered
    bool Empty() const { return keys.empty(); }
};

enum class ClipEase { Linear, InQuad, OutQuad, InOutQuad, OutBack, OutCubic };

struct AnimationClip {
    float duration = 0.0f;
    bool loop = false;
    ClipEase ease = ClipEase::Linear;
    AnimationCurve<float> scale;  // uniform multiplier of the rest scale
    AnimationCurve<float> opacity;
    AnimationCurve<Vec3> offset;  // added to the rest local position
    AnimationCurve<Color> color;
};

struct AnimatorCondition {
    std::string parameter;
    bool value = true;  // triggers always test true
};

struct AnimatorTransition {
    std::string from;  // "*" for any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool onClipEnd = false;
};

struct AnimatorState {
    std::string name;
    std::string clip;  // may be empty: a state that animates nothing
};

class AnimatorController {
public:
    /// Parses a controller; errors name `source` (the asset path).
    static Result<AnimatorController> FromJson(const nlohmann::json& json,
                                               const std::string& source);

    const std::string& DefaultState() const { return defaultState; }
    const AnimatorState* FindState(const std::string& name) const;
    const AnimationClip* FindClip(const std::string& name) const;
    std::optional<AnimatorParameterKind> ParameterKind(const std::string& name) const;
    const std::map<std::string, AnimatorParameterKind>& Parameters() const { return parameters; }
    const std::vector<AnimatorTransition>& Transitions() const { return transitions; }
    const std::string& Source() const { return source; }

private:
    std::string source;
    std::string defaultState;
    std::map<std::string, AnimatorParameterKind> parameters;
    std::map<std::string, AnimatorState> states;
    std::map<std::string, AnimationClip> clips;
    std::vector<AnimatorTransition> transitions;
};

/// Value of a curve at time t (clamped to its keys), with the clip's easing per segment.
float Sample(const AnimationCurve<float>& curve, float t, ClipEase ease);
Vec3 Sample(const AnimationCurve<Vec3>& curve, float t, ClipEase ease);
Color Sample(const AnimationCurve<Color>& curve, float t, ClipEase ease);

}  // namespace engine
