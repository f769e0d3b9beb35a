#pragma once
// How a class asks for injection. A class with dependency members declares them once:
//
//   class Launcher : public engine::Component {
//       VELLUM_DEPENDENCIES(Launcher, engine::Component)
//   public:
//       hexfall::GameManager* GameManager() const { return gameManager; }
//       void SetGameManager(hexfall::GameManager* value) { gameManager = value; }
//       ...
//   };
//   void Launcher::DeclareDependencies(Vellum::IOC::SlotList<Launcher>& slots) {
//       slots.Property(&Launcher::SetGameManager);
//       slots.Field(&Launcher::avgFpsLogger);
//   }
//
// The slots of a class are its own members in declaration order, then those of its base, and so
// on up the chain. A subclass of a class with dependencies that adds none of its own still
// declares an empty list, so that injection by its exact class reaches its bases' members.

#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace Vellum::IOC {

/// One dependency member: the class it asks for, and how to store a service into it.
struct DependencySlot {
    std::type_index serviceType;
    bool isField;
    /// `object` points at an instance of the class that owns the descriptor.
    std::function<void(void* object, void* service)> assign;
};

template <class Owner>
class SlotList {
public:
    /// A field holding a pointer to its service class.
    template <class Service>
    void Field(Service* Owner::*member) {
        slots.push_back({std::type_index(typeid(Service)), true, [member](void* o, void* s) {
                             static_cast<Owner*>(o)->*member = static_cast<Service*>(s);
                         }});
    }
    /// A property, written through its setter.
    template <class Service, class Base>
    void Property(void (Base::*setter)(Service*)) {
        slots.push_back({std::type_index(typeid(Service)), false, [setter](void* o, void* s) {
                             (static_cast<Owner*>(o)->*setter)(static_cast<Service*>(s));
                         }});
    }
    std::vector<DependencySlot> slots;
};

template <class T>
concept DeclaresDependencies = requires(SlotList<T>& s) {
    T::DeclareDependencies(s);
};

/// The whole slot list of `T`: its own, then its bases' (each converted to `T`'s address).
template <class T>
std::vector<DependencySlot> CollectSlots() {
    SlotList<T> own;
    T::DeclareDependencies(own);
    std::vector<DependencySlot> all = std::move(own.slots);
    using Base = typename T::VellumDependencyBase;
    if constexpr (DeclaresDependencies<Base>) {
        for (DependencySlot& slot : CollectSlots<Base>()) {
            auto assign = std::move(slot.assign);
            all.push_back({slot.serviceType, slot.isField, [assign](void* o, void* s) {
                               assign(static_cast<Base*>(static_cast<T*>(o)), s);
                           }});
        }
    }
    return all;
}

/// Every class that declares dependencies, by exact class.
class TypeRegistry {
public:
    using Collector = std::vector<DependencySlot> (*)();
    static bool Add(std::type_index type, Collector collector);
    /// Null for a class that declares no dependencies.
    static Collector Find(std::type_index type);

    template <class T>
    static bool Register() {
        return Add(std::type_index(typeid(T)), &CollectSlots<T>);
    }
};

}  // namespace Vellum::IOC

/// Declares the dependency list of `Self` (defined as `Self::DeclareDependencies`) and registers
/// the class, so that injection by its actual class finds it.
#define VELLUM_DEPENDENCIES(Self, Base)                                    \
public:                                                                    \
    using VellumDependencyBase = Base;                                     \
    static void DeclareDependencies(::Vellum::IOC::SlotList<Self>& slots); \
                                                                           \
private:                                                                   \
    inline static const bool vellumDependenciesRegistered =                \
        ::Vellum::IOC::TypeRegistry::Register<Self>();
