/*
 * Ties a component's enabled state to its registration with RenderSystem, and marks the draw order
 * dirty when a sorting value really changes.
 */
#include "engine/render/RenderComponent.h"

#include "engine/core/Scene.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void RenderComponent::SetSortingLayer(int layer) {
    if (layer == sortingLayer) return;
    sortingLayer = layer;
    if (system) system->MarkOrderDirty();
}

void RenderComponent::SetSortingOrder(int order) {
    if (order == sortingOrder) return;
    sortingOrder = order;
    if (system) system->MarkOrderDirty();
}

void RenderComponent::OnEnable() {
    if (RenderSystem* found = GetScene().GetSystem<RenderSystem>()) found->Register(*this);
    OnRenderEnable();
}

void RenderComponent::OnDisable() {
    // The hook runs first, while System() still returns the system.
    OnRenderDisable();
    if (system) system->Unregister(*this);
}

}  // namespace engine
