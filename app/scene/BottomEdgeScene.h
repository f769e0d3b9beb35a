#pragma once
// The bottom edge of play: the collector at the foot of the screen that catches falling bubbles
// (and shows each run of catches) and spent balls, and the danger zone above the launcher that
// warns when the field comes near.

namespace engine {
class Scene;
}

namespace hexfall {

class BubblesCollector;
class SceneAssets;
struct FieldLayout;

BubblesCollector& BuildBottomEdge(engine::Scene& scene, SceneAssets& assets,
                                  const FieldLayout& layout);

}  // namespace hexfall
