/*
 * Combines what an element's components ask for into one set of sizes, and decides whether the
 * element is laid out at all. Enabled sources are merged by maximum first, then LayoutElement
 * values replace the results.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutSource.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIPass.h"

namespace engine::ui {

LayoutSizes GetLayoutSizes(const GameObject& element, int axis) {
    LayoutSizes sizes;
    for (const auto& c : element.Components()) {
        if (c->IsDestroyed() || !c->Enabled()) continue;
        // The kind bits filter out other components before the dynamic_cast.
        if (!(detail::KindsOf(*c) & detail::kLayoutSource)) continue;
        if (const auto* source = dynamic_cast<const LayoutSource*>(c.get())) {
            sizes.min = std::max(sizes.min, source->MinSize(axis));
            sizes.preferred = std::max(sizes.preferred, source->PreferredSize(axis));
            sizes.flexible = std::max(sizes.flexible, source->FlexibleSize(axis));
        }
    }
    detail::ForEach<LayoutElement>(element, detail::kLayoutElement, [&](const LayoutElement& e) {
        if (!e.Enabled()) return;
        // Replaces rather than maximises, so it can also shrink: a source asking for 80 with an
        // element set to 50 gives 50. Zero counts as set.
        if (e.Min(axis) >= 0.0f) sizes.min = e.Min(axis);
        if (e.Preferred(axis) >= 0.0f) sizes.preferred = e.Preferred(axis);
        if (e.Flexible(axis) >= 0.0f) sizes.flexible = e.Flexible(axis);
    });
    // Runs last because an override may have raised the minimum above the preferred size.
    sizes.preferred = std::max(sizes.preferred, sizes.min);
    return sizes;
}

bool TakesPartInLayout(const GameObject& element) {
    if (!element.ActiveSelf()) return false;
    if (!detail::Find<RectTransform>(element, detail::kRectTransform)) return false;
    bool ignored = false;
    detail::ForEach<LayoutElement>(element, detail::kLayoutElement, [&](const LayoutElement& e) {
        // One enabled element that ignores layout is enough; a disabled one has no say.
        ignored = ignored || (e.Enabled() && e.IgnoreLayout());
    });
    return !ignored;
}

}  // namespace engine::ui
