#pragma once
// The play field's wiring that the game, the field's tests and its benchmarks share: the
// physics layers its bodies collide on, the grid with its bubbles' container, and the pools of
// its objects. Each uses these rather than a copy of its own, so what is measured and tested is
// wired as the game is.

#include <vector>

#include "framework/pool/ObjectPool.h"

namespace engine {
class Scene;
}

namespace hexfall {

class BubbleGrid;

/// The layers the field's bodies collide on: falling bubbles bounce off the walls and fall
/// through each other. Does nothing on a scene without physics.
void DefineFieldLayers(engine::Scene& scene);

/// The "Grid" object with its BubbleGrid, the "Bubbles" container under it and the bubble
/// templates it draws from; the caller places it and sets its size and tuning.
BubbleGrid& AddBubbleGrid(engine::Scene& scene);

/// Copies of each of the field's pooled objects made at start; a kind left at NONE gets no
/// pool (a kind at 0 has one that grows on demand).
struct FieldPools {
    static constexpr int NONE = -1;
    int bubbles = NONE;
    int multiplierBubbles = NONE;
    int bombs = NONE;
    /// Bombs fired from a multiplier bubble.
    int multiplierBombs = NONE;
    int decreaseTexts = NONE;
    int launcherDots = NONE;
};

/// The pools' descriptors, always in the same order (the order their copies are made in).
std::vector<Vellum::ObjectPool::PoolDescriptor> FieldPoolDescriptors(const FieldPools& pools);

}  // namespace hexfall
