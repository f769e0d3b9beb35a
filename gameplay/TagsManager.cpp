#include "gameplay/TagsManager.h"

#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsSystem.h"

namespace hexfall {

namespace {

int FindLayer(const engine::Scene& scene, const std::string& name) {
    engine::PhysicsSystem* physics = scene.GetSystem<engine::PhysicsSystem>();
    if (!physics) {
        engine::Log::Error("no physics system to look the layer \"{0}\" up in", name);
        return -1;
    }
    int layer = physics->NameToLayer(name);
    if (layer < 0) engine::Log::Error("the scene has no physics layer \"{0}\"", name);
    return layer;
}

}  // namespace

int TagsManager::GetLayer(const engine::Scene& scene, const std::string& name) {
    int layer = FindLayer(scene, name);
    // An unknown layer falls back to "Default" so that objects never get an invalid layer.
    return layer < 0 ? 0 : layer;
}

int TagsManager::GetLayerMask(const engine::Scene& scene, const std::string& name) {
    int layer = FindLayer(scene, name);
    // An unknown layer selects nothing rather than some unrelated layer.
    if (layer < 0) return 0;
    return static_cast<int>(1u << (static_cast<unsigned>(layer) & 31u));
}

}  // namespace hexfall
