#pragma once
// The dependency container: services bound by exact class, and injection of the dependency
// members a class declares. It never owns what it holds; the scene owns its components.

#include <typeindex>
#include <unordered_map>
#include <vector>

#include "framework/ioc/Dependency.h"
#include "framework/ioc/IOCContainerException.h"

namespace Vellum::IOC {

class IOCContainer {
public:
    /// What the container knows about one class.
    struct TypeDesc {
        void* Instance = nullptr;
        std::vector<DependencySlot> Properties;
        std::vector<DependencySlot> Fields;

        /// Scans the class's dependency members once.
        static TypeDesc Create(std::type_index type, void* instance = nullptr);
    };

    /// The first binding of a class wins, also over a class made known by Inject.
    void Bind(std::type_index type, void* instance);
    template <class T>
    void Bind(T* instance) {
        Bind(std::type_index(typeid(T)), static_cast<void*>(instance));
    }

    /// The instance bound to exactly this class (null if only ever injected into).
    /// Throws IOCContainerException "type not found <Name>" for an unknown class.
    void* Resolve(std::type_index type) const;
    template <class T>
    T* Resolve() const {
        return static_cast<T*>(Resolve(std::type_index(typeid(T))));
    }

    /// Fills the members `type` declares (and inherits) on `injectTo`, which must point at an
    /// object of exactly that class: fields first, then properties, in order.
    void Inject(std::type_index type, void* injectTo);
    /// Uses the static class T named at the call, not the object's actual class.
    template <class T>
    void Inject(T* injectTo) {
        Inject(std::type_index(typeid(T)), static_cast<void*>(injectTo));
    }

    bool Knows(std::type_index type) const { return typeDescs.count(type) != 0; }

private:
    std::unordered_map<std::type_index, TypeDesc> typeDescs;
};

}  // namespace Vellum::IOC
