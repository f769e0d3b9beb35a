#pragma once
// Base of every component that draws into the world: sprites, meshes, lines, trails, particles
// and world labels. While enabled on an active object it is registered with the scene's
// RenderSystem, which draws all of them each frame ordered by sorting layer, then sorting
// order, then the order in which they were first registered.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/render/CameraProjection.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class PictureGenerator;
class RenderSystem;
class Renderer;

/// What a component draws with, valid during its Draw call only.
struct RenderContext {
    Renderer& renderer;
    const CameraProjection& camera;
    /// The world rectangle the camera sees, for culling.
    RectF worldRect;
    PictureGenerator& pictures;
};

class RenderComponent : public Component {
public:
    /// Lower layers are drawn first (behind).
    int SortingLayer() const { return sortingLayer; }
    void SetSortingLayer(int layer);
    /// Within a layer, lower orders are drawn first (behind).
    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int order);
    /// Part of the frame's backdrop: what lies behind everything and changes seldom (a
    /// gradient over the view, a panel behind the play area). The renderers at the front of
    /// the drawing order that are marked so are drawn as one backdrop, which the software
    /// renderer bakes (see Renderer::BeginBackdrop); marked ones further back draw as usual.
    bool IsBackdrop() const { return backdrop; }
    void SetBackdrop(bool value) { backdrop = value; }

    void OnEnable() final;
    void OnDisable() final;

    /// Draws in world units; the renderer's view is the camera's.
    virtual void Draw(RenderContext& context) = 0;

protected:
    /// Enable/disable hooks for subclasses (OnEnable/OnDisable register with the system).
    virtual void OnRenderEnable() {}
    virtual void OnRenderDisable() {}
    /// The system this component is registered with, or null.
    RenderSystem* System() const { return system; }

private:
    friend class RenderSystem;
    RenderSystem* system = nullptr;
    std::uint64_t sequence = 0;  // first registration, kept across re-enables
    int sortingLayer = 0;
    int sortingOrder = 0;
    bool backdrop = false;
};

}  // namespace engine
