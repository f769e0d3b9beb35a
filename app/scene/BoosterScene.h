#pragma once
// The booster button at the bottom left of the screen: its disc, the gauge that fills as
// bubbles burst, the "x2" icon, and the halo and sparks when it is ready.

namespace engine {
class Scene;
}

namespace hexfall {

class MultiplierBooster;
class SceneAssets;
struct FieldLayout;

MultiplierBooster& BuildBooster(engine::Scene& scene, SceneAssets& assets,
                                const FieldLayout& layout);

}  // namespace hexfall
