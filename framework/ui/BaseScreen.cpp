/*
 * Shows and hides a screen's object tree, runs its set-up once and attaches copies late.
 * `InstantiateLate` makes a copy at once and queues it with its parent; each `Update` then
 * attaches at most one, oldest first, so three copies queued together need three updates.
 */
#include "framework/ui/BaseScreen.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/UISystem.h"

namespace Vellum::UI {

void BaseScreen::Awake() {
    EnsureAwake();
}

void BaseScreen::EnsureAwake() {
    if (awaken) return;
    // Set before `OnAwake` runs, so a call that comes back here from inside it returns at once.
    awaken = true;
    OnAwake();
}

void BaseScreen::Update() {
    while (!toAddToParent.empty()) {
        // Copied out, because pop_front destroys the element a reference would point to.
        InstantiateDesc desc = toAddToParent.front();
        toAddToParent.pop_front();
        engine::GameObject* copy = desc.instantiated.GetLive();
        engine::GameObject* to = desc.parent.GetLive();
        // A copy or parent destroyed while waiting is skipped, and the next one goes now.
        if (!copy || !to) continue;
        copy->GetTransform().SetParent(&to->GetTransform());
        copy->GetTransform().SetLocalScale(engine::Vec3::One());
        if (auto* ui = GetScene().GetSystem<engine::ui::UISystem>()) ui->ForceUpdateCanvases();
        return;
    }
}

void BaseScreen::Display(engine::Transform* newParent) {
    parent = newParent ? &newParent->GetGameObject() : nullptr;
    // Code that runs inside `SetActive` still sees the previous `displayState`, but already the
    // new parent.
    GetGameObject().SetActive(true);
    displayState = DISPLAY_STATE::DISPLAYED;
}

void BaseScreen::Hide() {
    GetGameObject().SetActive(false);
    displayState = DISPLAY_STATE::HIDDEN;
}

engine::Transform* BaseScreen::Parent() const {
    engine::GameObject* p = parent.GetLive();
    return p ? &p->GetTransform() : nullptr;
}

engine::GameObject* BaseScreen::InstantiateLate(std::string_view prefab, engine::Transform& to) {
    engine::GameObject* copy = GetScene().Instantiate(prefab);
    if (!copy) return nullptr;
    toAddToParent.push_back({&to.GetGameObject(), copy});
    return copy;
}

}  // namespace Vellum::UI
