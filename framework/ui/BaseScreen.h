#pragma once
// Base of the menu screens the `ScreensManager` shows one at a time. A screen is a component on
// the root of its own object tree: displaying it activates that tree, hiding it deactivates it.
// `OnAwake` runs once, when the screen is created or, for a screen made under a hidden parent,
// when the manager builds it. Copies made with `InstantiateLate` are attached to their parent
// one per frame, so that filling a long list does not stall a single frame.

#include <deque>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {
class Transform;
}

namespace Vellum::UI {

enum class DISPLAY_STATE { HIDDEN = 0, DISPLAYED = 1 };

class BaseScreen : public engine::Component {
public:
    /// A copy waiting to be attached to its parent.
    struct InstantiateDesc {
        engine::Handle<engine::GameObject> parent;
        engine::Handle<engine::GameObject> instantiated;
    };

    void Awake() override;
    /// Attaches the oldest waiting copy. Screens that override Update call this one too.
    void Update() override;

    /// Activates the screen; `parent` is only remembered (the screen shown before it, or null).
    virtual void Display(engine::Transform* parent);
    virtual void Hide();

    DISPLAY_STATE DisplayState() const { return displayState; }
    bool Awaken() const { return awaken; }
    /// The transform given by the last Display, or null.
    engine::Transform* Parent() const;
    std::size_t WaitingCopies() const { return toAddToParent.size(); }

    /// Makes a copy of the scene template `prefab` now, unattached, and attaches it under
    /// `parent` on a later frame (one copy per frame, in order). Null when there is no such
    /// template.
    engine::GameObject* InstantiateLate(std::string_view prefab, engine::Transform& parent);
    /// The same, returning the copy's `T` (null when the copy's root has none).
    template <class T>
    T* InstantiateLate(std::string_view prefab, engine::Transform& parent) {
        engine::GameObject* copy = InstantiateLate(prefab, parent);
        return copy ? copy->GetComponent<T>() : nullptr;
    }

protected:
    /// Runs once in the screen's life, before its first frame.
    virtual void OnAwake() {}

private:
    friend class ScreensManager;
    void EnsureAwake();

    std::deque<InstantiateDesc> toAddToParent;
    bool awaken = false;
    engine::Handle<engine::GameObject> parent;
    DISPLAY_STATE displayState = DISPLAY_STATE::HIDDEN;
};

}  // namespace Vellum::UI
