/*
 * Builds one container per bootstrapper and publishes it to the self-injection helpers before
 * anything is bound. The subclass then binds its services, and only after that are the components
 * of the active objects injected, since resolving an unbound class throws. Teardown withdraws the
 * container from the helpers and drops the bootstrapper's own reference.
 */
#include "framework/ioc/AbstractBootstrapper.h"

#include <memory>
#include <typeindex>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "framework/ioc/ComponentExtensions.h"

namespace Vellum::IOC {

namespace {
void GatherActive(engine::Transform& t, std::vector<engine::Component*>& out) {
    engine::GameObject& o = t.GetGameObject();
    // An inactive or destroyed object cuts off its whole subtree, so an active child under an
    // inactive parent is not injected at start-up.
    if (!o.ActiveSelf() || o.IsDestroyed()) return;
    for (const auto& c : o.Components()) out.push_back(c.get());
    for (engine::Transform* child : t.Children()) GatherActive(*child, out);
}
}  // namespace

void AbstractBootstrapper::Awake() {
    container = std::make_shared<IOCContainer>();
    ComponentExtensions::SetIOCContainer(container);
    DataAssetExtensions::SetIOCContainer(container);
    Configure(*container);

    // Gather first: injecting changes no hierarchy, but the walk must see one consistent scene.
    std::vector<engine::Component*> components;
    for (engine::Transform* root : std::vector<engine::Transform*>(GetScene().Roots()))
        GatherActive(*root, components);
    for (engine::Component* c : components) {
        if (!c || c->IsDestroyed()) continue;
        // The cast to void* yields the address of the complete object, matching the exact class
        // typeid reports; the slots cast back from that address.
        container->Inject(std::type_index(typeid(*c)), dynamic_cast<void*>(c));
    }
}

void AbstractBootstrapper::OnDestroy() {
    // A later bootstrapper's container stays where it is.
    if (ComponentExtensions::Container() == container.get())
        ComponentExtensions::SetIOCContainer(nullptr);
    if (DataAssetExtensions::Container() == container.get())
        DataAssetExtensions::SetIOCContainer(nullptr);
    // The helpers share ownership, so this last step alone would not free the container while they
    // still held it.
    container.reset();
}

void GenericBootstrapper::Configure(IOCContainer& container) {
    for (engine::Component* behavior : behaviors) {
        if (behavior)
            container.Bind(std::type_index(typeid(*behavior)), dynamic_cast<void*>(behavior));
    }
}

}  // namespace Vellum::IOC
