#pragma once
// Names of the tags and physics layers the game's objects use, and the sorting layer of what
// falls out of the field.

#include <string>

namespace engine {
class Scene;
}

namespace hexfall {

class TagsManager {
public:
    static constexpr const char* TAG_BUBBLE = "Bubble";
    static constexpr const char* TAG_BOMB = "Bomb";
    static constexpr const char* TAG_WALL = "Wall";
    static constexpr const char* LAYER_ENVIRO = "Enviro";
    static constexpr const char* LAYER_BUBBLE = "Bubble";
    static constexpr const char* LAYER_DESTROYED_BUBBLE = "DestroyedBubble";
    /// Sorting layer of falling bubbles and of the catch at the bottom: the scene draws it over
    /// the HUD and the booster, under the screens above them.
    static constexpr int SORTING_LAYER_FALLING = 1;

    /// The physics layer number of `name` in `scene` (the scene of the object it is for, which
    /// registers the three layers first).
    static int GetLayer(const engine::Scene& scene, const std::string& name);
    /// 1 shifted left by (the layer number of `name` in `scene` AND 31).
    static int GetLayerMask(const engine::Scene& scene, const std::string& name);
};

}  // namespace hexfall
