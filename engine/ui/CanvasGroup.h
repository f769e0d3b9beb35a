#pragma once
// Group settings for an element and everything under it: the opacities of nested groups
// multiply, a non-interactable group disables every button and input field inside it, and a
// group that does not block raycasts lets the pointer through its whole subtree.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

class CanvasGroup : public Component {
public:
    float Alpha() const { return alpha; }
    /// Clamped to [0, 1].
    void SetAlpha(float value) { alpha = Clamp01(value); }
    bool Interactable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }
    bool BlocksRaycasts() const { return blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts = value; }
    /// Stops the walk up the hierarchy here: groups above do not apply.
    bool IgnoreParentGroups() const { return ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value) { ignoreParentGroups = value; }

    /// What the groups on `object` and above it allow, multiplied and combined.
    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect Resolve(const GameObject& object);

private:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

}  // namespace engine::ui
