#pragma once
// Applies an opacity fade to a UI element: through its canvas renderer's alpha, or through its
// graphic's colour when there is no canvas renderer or the graphic is a text label whose
// opacity the canvas renderer does not control. The fade runs from the element's opacity in the
// frame it starts (read once, so a `Linear` fade is linear), which lets callers fade panels
// out as well as in.

#include <memory>

#include "framework/tweens/AlphaComponent.h"

namespace Vellum::Tweens {

class UIAlphaComponent : public AlphaComponent {
public:
    /// Takes the canvas and graphic parts out of `found`.
    UIAlphaComponent(EaseFunc easeFunc, engine::GameObject& toAlpha, float destAlpha,
                     ColorTargets& found);

    void SetAlphaCoef(float coef) override;
    void SetAlpha(float alpha) override;
    bool IsValid() const override;

    bool IsTextMesh() const { return isTextMesh; }

private:
    bool UsesCanvas() const;
    float CurrentAlpha() const;
    void Apply(float alpha);

    std::unique_ptr<CanvasTarget> renderer;
    std::unique_ptr<ColorTarget> graphic;
    bool isTextMesh = false;
    bool startRead = false;
};

}  // namespace Vellum::Tweens
