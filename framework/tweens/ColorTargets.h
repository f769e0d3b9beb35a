#pragma once
// The colour-bearing parts of one object, as found when an opacity or colour tween is made.
// Any part may be missing; the appliers take the parts they use.

#include <memory>

#include "framework/tweens/CanvasTarget.h"
#include "framework/tweens/ColorTarget.h"

namespace Vellum::Tweens {

struct ColorTargets {
    /// The mesh renderer's own material colour "_Color" (world text included).
    std::unique_ptr<ColorTarget> material;
    /// The sprite renderer's tint.
    std::unique_ptr<ColorTarget> sprite;
    /// The UI element's canvas renderer.
    std::unique_ptr<CanvasTarget> canvas;
    /// The UI element's drawable graphic (image or text label).
    std::unique_ptr<ColorTarget> graphic;
    /// The graphic is a text label whose opacity the canvas renderer does not control.
    bool graphicIsTextMesh = false;
};

}  // namespace Vellum::Tweens
