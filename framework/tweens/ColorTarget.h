#pragma once
// One colour of an object that the opacity and colour tweens drive: a sprite's tint, a mesh
// material's "_Color", a UI graphic's colour. Adapters over the engine's components implement
// it; each holds a weak handle to its component, so a removed component just stops counting.

#include "engine/core/Math.h"

namespace Vellum::Tweens {

class ColorTarget {
public:
    virtual ~ColorTarget() = default;
    /// False while the colour can't be read or written (the component is gone, the material
    /// has no "_Color").
    virtual bool Available() const = 0;
    virtual engine::Color Get() const = 0;
    virtual void Set(engine::Color color) = 0;
};

}  // namespace Vellum::Tweens
