#pragma once
// The canvas renderer of a UI element as the UI appliers see it: an opacity and a colour that
// it multiplies into whatever the element draws, apart from the graphic's own colour.

#include "engine/core/Math.h"

namespace Vellum::Tweens {

class CanvasTarget {
public:
    virtual ~CanvasTarget() = default;
    /// False once the canvas renderer is gone.
    virtual bool Available() const = 0;
    /// Opacity in [0, 1].
    virtual float Alpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
    virtual engine::Color Color() const = 0;
    virtual void SetColor(engine::Color color) = 0;
};

}  // namespace Vellum::Tweens
