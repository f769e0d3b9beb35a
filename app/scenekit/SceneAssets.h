#pragma once
// What the scene's builders share while they make objects and templates: the assets folder,
// the animation controllers, the game's pictures and the tuning values. Owned by a component of
// the scene, so templates made later (pool growth) still find it.

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "app/scenekit/GameArt.h"
#include "engine/anim/AnimatorLibrary.h"
#include "engine/assets/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Animator;
class GameObject;
class SpriteRenderer;
}  // namespace engine

namespace hexfall {

class SceneAssets : public engine::Component {
public:
    SceneAssets();

    engine::Assets& Files() { return assets; }
    GameArt& Art() { return art; }
    engine::AnimatorLibrary& Animations() { return animations; }
    /// The tuning file `Tuning/<name>.json`; an empty object (with an error in the log) when it
    /// is missing, broken or has a value outside its range (TuningRanges), so every value
    /// falls back to its default.
    const nlohmann::json& Tuning(const std::string& name);
    /// The range errors of the tuning files read so far.
    const std::vector<std::string>& TuningErrors() const { return tuningErrors; }

    /// An animator on `object` playing `Animations/<controller>`; its opacity drives the alpha
    /// of `sprites` (the object's own sprite renderers when none are given).
    engine::Animator& AddAnimator(engine::GameObject& object, const std::string& controller);

private:
    engine::Assets assets;
    engine::AnimatorLibrary animations;
    GameArt art;
    std::map<std::string, nlohmann::json> tuning;
    std::vector<std::string> tuningErrors;
};

/// Reads `key` of a tuning object, or `fallback` when it is absent or of another type.
template <class T>
T TuningValue(const nlohmann::json& object, const char* key, T fallback) {
    if (!object.is_object() || !object.contains(key)) return fallback;
    try {
        return object.at(key).get<T>();
    } catch (const nlohmann::json::exception&) {
        return fallback;
    }
}

/// A colour written as [r, g, b] or [r, g, b, a]; `fallback` when it is anything else.
engine::Color TuningColor(const nlohmann::json& value, engine::Color fallback);

}  // namespace hexfall
