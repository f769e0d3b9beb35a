/*
 * Keeps an object's cached active state in step with its ancestors and passes activation, new
 * components and trigger contacts on. Flags are updated before the scene is notified, so lifecycle
 * callbacks see the new state.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name)
    : scene(scene), transform(*this), name(std::move(name)) {}

GameObject::~GameObject() = default;

// Trusts the parent's cached flag, so it must run from the top down.
void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = transform.Parent();
    const bool active = activeSelf && (!parent || parent->GetGameObject().activeInHierarchy);
    activeInHierarchy = active;
    for (Transform* child : transform.Children()) child->GetGameObject().RefreshActiveInHierarchy();
}

void GameObject::SetLayer(int value) {
    if (value < 0 || value > 31 || value == layer) return;
    layer = value;
    ++layerVersion;
}

void GameObject::SetActive(bool value) {
    if (activeSelf == value) return;
    bool parentActive =
        !transform.Parent() || transform.Parent()->GetGameObject().ActiveInHierarchy();
    activeSelf = value;
    RefreshActiveInHierarchy();
    // Under an inactive parent the effective state did not change, so the scene has nothing to
    // deliver.
    if (!parentActive || IsDestroyed()) return;
    if (value)
        scene.OnActivated(*this);
    else
        scene.OnDeactivated(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner = this;
    c.transform = &transform;
    components.push_back(std::move(component));
    // Comes last because registering may run Awake, which needs the owner and transform set.
    scene.Register(c);
}

void GameObject::SendTriggerEnter(Collider2D& other) {
    // Index loop: a callback may add components to this object.
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component& c = *components[i];
        if (!c.IsActiveAndEnabled() || !c.IsAwake()) continue;
        scene.Guard(c, "OnTriggerEnter2D", [&] { c.OnTriggerEnter2D(other); });
        // A callback may have deactivated or destroyed this object, so the remaining components
        // are skipped.
        if (!ActiveInHierarchy() || IsDestroyed()) return;
    }
}

}  // namespace engine
