#pragma once
// Finds the colour-bearing parts of an object for the opacity and colour appliers: first the
// engine's own renderers and UI graphics, then whatever extra finders were added (components the
// engine adapters don't know, or stand-ins in tests). A later finder may replace a part an
// earlier one found.

#include <functional>

#include "framework/tweens/ColorTargets.h"

namespace engine {
class GameObject;
}

namespace Vellum::Tweens {

class ColorTargetFinder {
public:
    using Finder = std::function<void(engine::GameObject& object, ColorTargets& found)>;

    ColorTargetFinder() = delete;

    static ColorTargets Find(engine::GameObject& object);
    /// Adds a finder; the returned id removes it again. Main thread only.
    static int Add(Finder finder);
    static void Remove(int id);
};

}  // namespace Vellum::Tweens
