#pragma once
// Self-injection for components made after start-up (template copies, objects that were
// inactive when the scene started). Holds the container the last bootstrapper created.

#include <memory>

#include "framework/ioc/IOCContainer.h"

namespace Vellum::IOC {

class ComponentExtensions {
public:
    static void SetIOCContainer(std::shared_ptr<IOCContainer> value) {
        container() = std::move(value);
    }
    static IOCContainer* Container() { return container().get(); }
    /// Injects as class T; does nothing, silently, before any bootstrapper ran.
    template <class T>
    static void Inject(T* component) {
        if (IOCContainer* c = Container()) c->Inject<T>(component);
    }

private:
    static std::shared_ptr<IOCContainer>& container() {
        static std::shared_ptr<IOCContainer> instance;
        return instance;
    }
};

/// The same for data assets; its reference is set and used independently of the components'.
class DataAssetExtensions {
public:
    static void SetIOCContainer(std::shared_ptr<IOCContainer> value) {
        container() = std::move(value);
    }
    static IOCContainer* Container() { return container().get(); }
    template <class T>
    static void InjectToAsset(T* asset) {
        if (IOCContainer* c = Container()) c->Inject<T>(asset);
    }

private:
    static std::shared_ptr<IOCContainer>& container() {
        static std::shared_ptr<IOCContainer> instance;
        return instance;
    }
};

}  // namespace Vellum::IOC
