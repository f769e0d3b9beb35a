#pragma once
// Creates the container when the scene is built, lets the subclass bind its services, then
// injects every component of the active objects of the scene, in hierarchy order. It runs in
// its creation step, which the engine completes before any component's first frame. The
// container lives as long as its bootstrapper: destroying the bootstrapper takes it back from
// the self-injection helpers, so no later scene injects the services of this one.

#include <memory>

#include "engine/core/Component.h"
#include "framework/ioc/IOCContainer.h"

namespace Vellum::IOC {

class AbstractBootstrapper : public engine::Component {
public:
    void Awake() override;
    void OnDestroy() override;
    /// Before every other creation step, so that objects made during those steps (pool copies)
    /// find the container when they inject themselves.
    int ExecutionOrder() const override { return -1000; }

protected:
    virtual void Configure(IOCContainer& container) = 0;

private:
    std::shared_ptr<IOCContainer> container;
};

/// Binds each listed component under its actual class.
class GenericBootstrapper : public AbstractBootstrapper {
public:
    std::vector<engine::Component*> behaviors;

protected:
    void Configure(IOCContainer& container) override;
};

}  // namespace Vellum::IOC
