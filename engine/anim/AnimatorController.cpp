/*
 * Turns a JSON description into a checked AnimatorController and evaluates animation curves at a
 * given time. FromJson reads parameters, clips, states and transitions in that order, because each
 * later section is checked against names from the earlier ones. The helpers throw a ParseError at
 * the first bad value, and FromJson converts it into a failed Result. The checks on curves also
 * uphold what sampling relies on: a curve that is present has at least one key, and its keys are
 * in time order.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

#include <fmt/format.h>

namespace engine {

namespace {

using nlohmann::json;

// Each easing maps 0 to 0 and 1 to 1, so keys are met exactly. OutBack overshoots on the way: at t
// = 0.5 it gives about 1.088, so a sampled value can pass the key it is heading for.
float EaseValue(ClipEase ease, float t) {
    switch (ease) {
        case ClipEase::InQuad:
            return t * t;
        case ClipEase::OutQuad:
            return t * (2.0f - t);
        case ClipEase::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
        case ClipEase::OutCubic: {
            float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case ClipEase::OutBack: {
            constexpr float c1 = 1.70158f, c3 = c1 + 1.0f;
            float u = t - 1.0f;
            return 1.0f + c3 * u * u * u + c1 * u * u;
        }
        case ClipEase::Linear:
        default:
            return t;
    }
}

// The curve must have at least one key, so callers test Empty() first. Times outside the keys hold
// the first or last value. Easing applies to each pair of neighbouring keys, not to the whole
// curve: with keys (0, 1) and (0.2, 3), t = 0.05 gives u = 0.25, and linear easing returns 1.5.
template <class T, class Lerp>
T SampleCurve(const AnimationCurve<T>& curve, float t, ClipEase ease, Lerp lerp) {
    const auto& k = curve.keys;
    if (t <= k.front().first) return k.front().second;
    if (t >= k.back().first) return k.back().second;
    // The two returns above leave t strictly between the first and last key, so next exists and
    // has a key before it. Two keys may share a time to make a jump; upper_bound steps past both,
    // so at that moment the later one's value is used.
    auto next = std::upper_bound(k.begin(), k.end(), t,
                                 [](float v, const auto& key) { return v < key.first; });
    auto prev = next - 1;
    float span = next->first - prev->first;
    float u = span > 0.0f ? (t - prev->first) / span : 1.0f;
    return lerp(prev->second, next->second, EaseValue(ease, u));
}

// Thrown by the parsing helpers and caught in FromJson, so it does not reach callers.
struct ParseError {
    std::string message;
};

// Valid ranges of a controller's values: clips last at most a minute, offsets stay near the
// object, opacities and colour components are fractions.
constexpr float MAX_DURATION = 60.0f;
constexpr float MAX_OFFSET = 100.0f;
constexpr float MAX_SCALE = 100.0f;

float NumberIn(const json& j, const std::string& where, float low, float high) {
    // The range is tested as a double before narrowing, so 60.0000001 is refused for a limit of 60
    // although it would round to 60 as a float. The negated form also refuses NaN.
    if (!j.is_number() || !(j.get<double>() >= low && j.get<double>() <= high))
        throw ParseError{fmt::format("{0} must be a number from {1} to {2}", where, low, high)};
    return j.get<float>();
}

float Opacity(const json& j, const std::string& where) {
    return NumberIn(j, where, 0.0f, 1.0f);
}

// Negative scales are refused, so a key cannot mirror the object.
float Scale(const json& j, const std::string& where) {
    return NumberIn(j, where, 0.0f, MAX_SCALE);
}

Vec3 ToVec3(const json& j, const std::string& where) {
    if (!j.is_array() || j.size() < 2 || j.size() > 3)
        throw ParseError{where + " must be [x, y] or [x, y, z]"};
    auto at = [&](std::size_t i) { return NumberIn(j[i], where, -MAX_OFFSET, MAX_OFFSET); };
    // A two-element list means no depth offset: [1, 2] becomes (1, 2, 0).
    return {at(0), at(1), j.size() == 3 ? at(2) : 0.0f};
}

Color ToColor(const json& j, const std::string& where) {
    if (!j.is_array() || j.size() < 3 || j.size() > 4)
        throw ParseError{where + " must be [r, g, b] or [r, g, b, a]"};
    // A missing alpha means fully opaque.
    return {Opacity(j[0], where), Opacity(j[1], where), Opacity(j[2], where),
            j.size() == 4 ? Opacity(j[3], where) : 1.0f};
}

// A missing key means false, but a present one must be a real boolean; 1 or "true" is an error.
bool Flag(const json& object, const char* key, const std::string& where) {
    if (!object.contains(key)) return false;
    if (!object[key].is_boolean())
        throw ParseError{fmt::format("{0}.{1} must be true or false", where, key)};
    return object[key].get<bool>();
}

// A missing key gives an empty curve, which Animator skips, while a present but empty list is an
// error because sampling reads the first and last key. Key times are checked against MAX_DURATION,
// not against the clip's own duration.
template <class T, class Convert>
AnimationCurve<T> ParseCurve(const json& clip, const char* key, const std::string& where,
                             Convert convert) {
    AnimationCurve<T> curve;
    if (!clip.contains(key)) return curve;
    const json& keys = clip[key];
    std::string at = where + "." + key;
    if (!keys.is_array() || keys.empty())
        throw ParseError{at + " must be a non-empty list of [time, value]"};
    for (const json& k : keys) {
        if (!k.is_array() || k.size() != 2) throw ParseError{at + " keys must be [time, value]"};
        float time = NumberIn(k[0], at + " key time", 0.0f, MAX_DURATION);
        // Equal times pass, which allows jumps; only going backwards is refused, since the binary
        // search in SampleCurve needs sorted keys.
        if (!curve.keys.empty() && time < curve.keys.back().first)
            throw ParseError{at + " keys must be in time order"};
        curve.keys.emplace_back(time, convert(k[1], at));
    }
    return curve;
}

ClipEase ParseEase(const json& clip, const std::string& where) {
    if (!clip.contains("ease")) return ClipEase::Linear;
    static const std::map<std::string, ClipEase> names = {
        {"linear", ClipEase::Linear},   {"inQuad", ClipEase::InQuad},
        {"outQuad", ClipEase::OutQuad}, {"inOutQuad", ClipEase::InOutQuad},
        {"outBack", ClipEase::OutBack}, {"outCubic", ClipEase::OutCubic}};
    const json& e = clip["ease"];
    auto it = e.is_string() ? names.find(e.get<std::string>()) : names.end();
    // A misspelt or non-string easing fails the load instead of falling back to linear; names are
    // case-sensitive.
    if (it == names.end()) throw ParseError{where + ".ease is not a known easing"};
    return it->second;
}

}  // namespace

float Sample(const AnimationCurve<float>& curve, float t, ClipEase ease) {
    return SampleCurve(curve, t, ease, [](float a, float b, float u) { return a + (b - a) * u; });
}
Vec3 Sample(const AnimationCurve<Vec3>& curve, float t, ClipEase ease) {
    return SampleCurve(curve, t, ease, [](Vec3 a, Vec3 b, float u) { return Vec3::Lerp(a, b, u); });
}
Color Sample(const AnimationCurve<Color>& curve, float t, ClipEase ease) {
    return SampleCurve(curve, t, ease,
                       [](Color a, Color b, float u) { return Color::Lerp(a, b, u); });
}

Result<AnimatorController> AnimatorController::FromJson(const json& root,
                                                        const std::string& source) {
    AnimatorController c;
    c.source = source;
    try {
        if (!root.is_object()) throw ParseError{"the controller must be an object"};
        if (root.contains("parameters")) {
            for (const auto& [name, kind] : root["parameters"].items()) {
                if (kind == "bool")
                    c.parameters[name] = AnimatorParameterKind::Bool;
                else if (kind == "trigger")
                    c.parameters[name] = AnimatorParameterKind::Trigger;
                else
                    throw ParseError{"parameter \"" + name + "\" must be \"bool\" or \"trigger\""};
            }
        }
        if (root.contains("clips")) {
            for (const auto& [name, j] : root["clips"].items()) {
                std::string where = "clip \"" + name + "\"";
                if (!j.is_object()) throw ParseError{where + " must be an object"};
                AnimationClip clip;
                // Without a duration the clip has length 0: a clip-end transition out of it is due
                // at once unless it loops, and Animator does not wrap its time.
                clip.duration =
                    j.contains("duration")
                        ? NumberIn(j["duration"], where + ".duration", 0.0f, MAX_DURATION)
                        : 0.0f;
                clip.loop = Flag(j, "loop", where);
                clip.ease = ParseEase(j, where);
                clip.scale = ParseCurve<float>(j, "scale", where, Scale);
                clip.opacity = ParseCurve<float>(j, "opacity", where, Opacity);
                clip.offset = ParseCurve<Vec3>(j, "offset", where, ToVec3);
                clip.color = ParseCurve<Color>(j, "color", where, ToColor);
                c.clips[name] = std::move(clip);
            }
        }
        if (!root.contains("states") || !root["states"].is_object() || root["states"].empty())
            throw ParseError{"\"states\" must name at least one state"};
        for (const auto& [name, j] : root["states"].items()) {
            // A state need not play anything: a value that is not an object, or one without
            // "clip", gives a state with no clip.
            AnimatorState state{name,
                                j.is_object() ? j.value("clip", std::string()) : std::string()};
            if (!state.clip.empty() && !c.clips.count(state.clip))
                throw ParseError{"state \"" + name + "\" plays the unknown clip \"" + state.clip +
                                 "\""};
            c.states[name] = std::move(state);
        }
        // Without "default" the first entry of the states container is used, so a description
        // should name it when the starting state matters.
        c.defaultState = root.value("default", c.states.begin()->first);
        if (!c.states.count(c.defaultState))
            throw ParseError{"the default state \"" + c.defaultState + "\" does not exist"};
        if (root.contains("transitions")) {
            // Transitions keep their listed order, and Animator takes the first one that holds, so
            // more specific ones belong earlier.
            for (const json& t : root["transitions"]) {
                AnimatorTransition tr;
                tr.from = t.value("from", std::string("*"));
                tr.to = t.value("to", std::string());
                if (!t.is_object()) throw ParseError{"a transition must be an object"};
                tr.onClipEnd = Flag(t, "onClipEnd", "a transition");
                if (tr.from != "*" && !c.states.count(tr.from))
                    throw ParseError{"a transition starts at the unknown state \"" + tr.from +
                                     "\""};
                if (!c.states.count(tr.to))
                    throw ParseError{"a transition leads to the unknown state \"" + tr.to + "\""};
                if (t.contains("when")) {
                    for (const auto& [param, value] : t["when"].items()) {
                        if (!c.parameters.count(param))
                            throw ParseError{"a transition tests the unknown parameter \"" + param +
                                             "\""};
                        // A bool must be compared with true or false. A trigger accepts any value,
                        // for example null, and a non-boolean is stored as true.
                        if (!value.is_boolean() &&
                            c.parameters[param] == AnimatorParameterKind::Bool)
                            throw ParseError{"a transition tests \"" + param +
                                             "\" against something other than true or false"};
                        tr.conditions.push_back(
                            {param, value.is_boolean() ? value.get<bool>() : true});
                    }
                }
                // Such a transition would be due on every test, so its source state would be left
                // as soon as it was entered.
                if (tr.conditions.empty() && !tr.onClipEnd)
                    throw ParseError{"the transition " + tr.from + " -> " + tr.to +
                                     " has no condition"};
                c.transitions.push_back(std::move(tr));
            }
        }
    } catch (const ParseError& e) {
        return Result<AnimatorController>::Failure(fmt::format("{0}: {1}", source, e.message));
    } catch (const json::exception& e) {
        // Type errors raised by the JSON library, such as a number given for "to", also become a
        // failed Result with the source name in front.
        return Result<AnimatorController>::Failure(fmt::format("{0}: {1}", source, e.what()));
    }
    return Result<AnimatorController>::Ok(std::move(c));
}

// The pointer refers to the controller's own storage, so it must not outlive the controller;
// FindClip works the same way.
const AnimatorState* AnimatorController::FindState(const std::string& name) const {
    auto it = states.find(name);
    return it == states.end() ? nullptr : &it->second;
}

const AnimationClip* AnimatorController::FindClip(const std::string& name) const {
    auto it = clips.find(name);
    return it == clips.end() ? nullptr : &it->second;
}

std::optional<AnimatorParameterKind> AnimatorController::ParameterKind(
    const std::string& name) const {
    auto it = parameters.find(name);
    if (it == parameters.end()) return std::nullopt;
    return it->second;
}

}  // namespace engine
