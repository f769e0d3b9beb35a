/*
 * Loads the builders' tuning files and wires up their animators. A tuning file is read and checked
 * on the first request for its name, and the outcome, good or bad, is kept for later requests.
 * Builders then pick values out of it with TuningValue or TuningColor, which fall back to the
 * caller's default. AddAnimator ties an animator's opacity to the pictures and labels already
 * under an object.
 */
#include "app/scenekit/SceneAssets.h"

#include "app/scenekit/TuningRanges.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"

namespace hexfall {

// animations is built from assets, so assets must stay declared before it in the class.
SceneAssets::SceneAssets() : assets(engine::Assets::DefaultRoot()), animations(assets) {}

const nlohmann::json& SceneAssets::Tuning(const std::string& name) {
    auto it = tuning.find(name);
    if (it != tuning.end()) return it->second;
    auto loaded = assets.LoadJson("Tuning/" + name);
    nlohmann::json value = nlohmann::json::object();
    if (!loaded) {
        engine::Log::Error("tuning \"{0}\" not loaded, defaults used: {1}", name, loaded.Error());
    } else if (std::vector<std::string> errors = CheckTuning(name, loaded.Value());
               !errors.empty()) {
        // The game refuses to start with these (CheckContent); nothing out of range is used.
        for (const std::string& error : errors) engine::Log::Error("{0}", error);
        tuningErrors.insert(tuningErrors.end(), errors.begin(), errors.end());
    } else {
        value = loaded.Value();
        for (const std::string& key : UnknownTuningKeys(name, value))
            engine::Log::Warning("Tuning/{0}.json: unknown key \"{1}\" is ignored", name, key);
    }
    // A failed file is stored too, as an empty object, so it is logged once and not loaded again.
    // Map nodes do not move, so references handed out earlier stay valid as other files are added.
    return tuning.emplace(name, std::move(value)).first->second;
}

engine::Animator& SceneAssets::AddAnimator(engine::GameObject& object,
                                           const std::string& controller) {
    auto& animator = object.AddComponent<engine::Animator>();
    animator.SetController(animations.Get("Animations/" + controller));
    // Opacity multiplies every sprite and label under the object, keeping their own alpha.
    auto sprites = object.GetComponentsInChildren<engine::SpriteRenderer>(true);
    // Only parts that exist now are collected, so the children must be made before this call.
    auto labels = object.GetComponentsInChildren<engine::WorldText>(true);
    std::vector<float> spriteAlpha, labelAlpha;
    // Fades scale these starting alphas, not the current ones, so they do not compound: a label at
    // 0.8 goes to 0.4 at opacity 0.5 and back to 0.8 at opacity 1.
    for (auto* s : sprites) spriteAlpha.push_back(s->Color().a);
    for (auto* l : labels) labelAlpha.push_back(l->Color().a);
    std::vector<engine::Handle<engine::SpriteRenderer>> spriteHandles(sprites.begin(),
                                                                      sprites.end());
    std::vector<engine::Handle<engine::WorldText>> labelHandles(labels.begin(), labels.end());
    animator.opacityTarget = [spriteHandles, labelHandles, spriteAlpha, labelAlpha](float a) {
        for (std::size_t i = 0; i < spriteHandles.size(); ++i) {
            if (auto* s = spriteHandles[i].Get())
                s->SetColor(s->Color().WithAlpha(spriteAlpha[i] * a));
        }
        for (std::size_t i = 0; i < labelHandles.size(); ++i) {
            if (auto* l = labelHandles[i].Get())
                l->SetColor(l->Color().WithAlpha(labelAlpha[i] * a));
        }
    };
    return animator;
}

// Entries past the fourth are ignored, and a missing alpha means opaque: [1, 0.5, 0] gets alpha 1.
engine::Color TuningColor(const nlohmann::json& value, engine::Color fallback) {
    if (!value.is_array() || value.size() < 3) return fallback;
    try {
        return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
                value.size() > 3 ? value[3].get<float>() : 1.0f};
    } catch (const nlohmann::json::exception&) {
        return fallback;
    }
}

}  // namespace hexfall
