/*
 * Works out an element's final colour and whether a point hits its rectangle. Colours and
 * opacities multiply, so a zero alpha in one factor hides the element.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIPass.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

RectTransform* Graphic::GetRectTransform() const {
    return detail::Find<RectTransform>(GetGameObject(), detail::kRectTransform);
}

Color Graphic::DrawColor() const {
    Color c = color * stateTint;
    if (const auto* renderer =
            detail::Find<CanvasRenderer>(GetGameObject(), detail::kCanvasRenderer)) {
        c = c * renderer->GetColor();
        c.a *= renderer->GetAlpha();
    }
    std::uint64_t pass = detail::CurrentPass();
    // The stored group opacity counts only when stamped in the current pass; otherwise the parents
    // are walked again. Pass 0 is excluded because it equals the initial stamp.
    bool known = pass != 0 && passGroupStamp == pass;
    c.a *= known ? passGroupAlpha : CanvasGroup::Resolve(GetGameObject()).alpha;
    return c;
}

bool Graphic::HitTest(Vec2 screenPoint) const {
    const RectTransform* rect = GetRectTransform();
    return rect && rect->ContainsScreenPoint(screenPoint);
}

UISystem* Graphic::System() const {
    return GetScene().GetSystem<UISystem>();
}

}  // namespace engine::ui
