/*
 * Walks from an object up through its parents, folding the enabled groups it meets into one
 * effect.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIPass.h"

namespace engine::ui {

CanvasGroup::Effect CanvasGroup::Resolve(const GameObject& object) {
    Effect effect;
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        bool stop = false;
        detail::ForEach<CanvasGroup>(
            t->GetGameObject(), detail::kCanvasGroup, [&](const CanvasGroup& g) {
                if (!g.Enabled()) return;
                effect.alpha *= g.alpha;
                effect.interactable = effect.interactable && g.interactable;
                effect.blocksRaycasts = effect.blocksRaycasts && g.blocksRaycasts;
                // The walk ends only after the object's remaining groups are folded in, so their
                // order does not matter. A disabled group cannot stop it.
                stop = stop || g.ignoreParentGroups;
            });
        if (stop) break;
    }
    return effect;
}

}  // namespace engine::ui
