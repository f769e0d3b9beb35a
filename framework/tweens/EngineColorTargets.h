#pragma once
// Adapters from the engine's renderers and UI graphics to the colour targets the opacity and
// colour appliers drive.

namespace engine {
class GameObject;
}

namespace Vellum::Tweens {

struct ColorTargets;

class EngineColorTargets {
public:
    EngineColorTargets() = delete;

    /// Fills in the parts of `found` that the engine's components on `object` provide.
    static void Find(engine::GameObject& object, ColorTargets& found);
};

}  // namespace Vellum::Tweens
