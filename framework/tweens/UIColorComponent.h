#pragma once
// Applies a colour tween to a UI element through its canvas renderer's colour, starting from
// that colour as it is when the applier is made (as the world applier does).

#include <memory>

#include "framework/tweens/ColorComponent.h"

namespace Vellum::Tweens {

class UIColorComponent : public ColorComponent {
public:
    /// Takes the canvas part out of `found`.
    UIColorComponent(EaseFunc easeFunc, engine::GameObject& toAlpha, engine::Color destColor,
                     ColorTargets& found);

    void SetColorCoef(float coef) override;
    void SetColor(engine::Color color) override;
    bool IsValid() const override;

private:
    std::unique_ptr<CanvasTarget> renderer;
};

}  // namespace Vellum::Tweens
