/*
 * Sets up the parts of the play field that depend on shared names: collision layers, the grid
 * object and the pool descriptors. The grid and the pools take their template names from the same
 * constants, so a bubble the grid asks for by name matches the pool made for it.
 */
#include "app/scenekit/FieldKit.h"

#include "app/scenekit/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsSystem.h"
#include "gameplay/Bomb.h"
#include "gameplay/Bubble.h"
#include "gameplay/BubbleGrid.h"
#include "gameplay/DecreaseText.h"
#include "gameplay/LauncherDot.h"
#include "gameplay/MultiplierBubble.h"
#include "gameplay/TagsManager.h"

namespace hexfall {

// Three layers make six pairs. Four are switched off here, and the walls' pairs with live and with
// destroyed bubbles keep their setting.
void DefineFieldLayers(engine::Scene& scene) {
    auto* physics = scene.GetSystem<engine::PhysicsSystem>();
    if (!physics) return;
    int enviro = physics->DefineLayer(TagsManager::LAYER_ENVIRO);
    int bubble = physics->DefineLayer(TagsManager::LAYER_BUBBLE);
    int destroyed = physics->DefineLayer(TagsManager::LAYER_DESTROYED_BUBBLE);
    physics->SetLayerCollision(destroyed, destroyed, false);
    physics->SetLayerCollision(bubble, bubble, false);
    physics->SetLayerCollision(bubble, destroyed, false);
    physics->SetLayerCollision(enviro, enviro, false);
}

BubbleGrid& AddBubbleGrid(engine::Scene& scene) {
    engine::GameObject& gridObject = scene.CreateObject("Grid");
    auto& grid = gridObject.AddComponent<BubbleGrid>();
    grid.bubbleTemplate = TemplateNames::BUBBLE;
    grid.multiplierBubbleTemplate = TemplateNames::MULTIPLIER_BUBBLE;
    // The container is a child of the grid, so bubbles placed under it move with the grid.
    grid.bubblesContainer = &scene.CreateObject("Bubbles", &gridObject.GetTransform()).GetTransform();
    return grid;
}

std::vector<Vellum::ObjectPool::PoolDescriptor> FieldPoolDescriptors(const FieldPools& pools) {
    using Pool = Vellum::ObjectPool::PoolDescriptor;
    std::vector<Pool> out;
    // Only NONE is filtered out, so a count of 0 still yields a descriptor. With bubbles at 80,
    // bombs at 0 and the rest at NONE, the result is two descriptors, bubbles first. The
    // descriptor is built before this test, so a skipped one is simply dropped.
    auto add = [&out](int count, Pool pool) {
        if (count != FieldPools::NONE) out.push_back(std::move(pool));
    };
    add(pools.bubbles, Pool::Of<Bubble>(TemplateNames::BUBBLE, pools.bubbles));
    add(pools.multiplierBubbles,
        Pool::Of<MultiplierBubble>(TemplateNames::MULTIPLIER_BUBBLE, pools.multiplierBubbles));
    add(pools.bombs, Pool::Of<Bomb>(TemplateNames::BOMB, pools.bombs));
    // A second pool of the same bomb template; the extra argument sets it apart from the plain
    // bombs' pool above.
    add(pools.multiplierBombs, Pool::Of<Bomb>(TemplateNames::BOMB, pools.multiplierBombs,
                                              MultiplierBubble::MULTIPLIER_BUBBLE));
    add(pools.decreaseTexts,
        Pool::Of<DecreaseText>(TemplateNames::DECREASE_TEXT, pools.decreaseTexts));
    add(pools.launcherDots, Pool::Of<LauncherDot>(TemplateNames::LAUNCHER_DOT, pools.launcherDots));
    return out;
}

}  // namespace hexfall
