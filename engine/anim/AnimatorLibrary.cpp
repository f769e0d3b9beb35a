/*
 * Looks a path up in a map first and, on a miss, loads and parses it through Assets, so callers
 * asking for the same path share one object.
 */
#include "engine/anim/AnimatorLibrary.h"

#include "engine/assets/Assets.h"
#include "engine/log/Log.h"

namespace engine {

std::shared_ptr<const AnimatorController> AnimatorLibrary::Get(const std::string& path) {
    if (auto it = loaded.find(path); it != loaded.end()) return it->second;
    std::shared_ptr<const AnimatorController> controller;
    auto json = assets.LoadJson(path);
    if (!json) {
        Log::Error("animation controller: {0}", json.Error());
    } else if (auto parsed = AnimatorController::FromJson(json.Value(), path); !parsed) {
        Log::Error("animation controller: {0}", parsed.Error());
    } else {
        controller = std::make_shared<const AnimatorController>(std::move(parsed).Value());
    }
    // Reached with null after a failure too, so the next lookup finds the entry and returns before
    // loading.
    loaded[path] = controller;
    return controller;
}

}  // namespace engine
