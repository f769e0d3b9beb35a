#pragma once
// The named floats a `FloatTween` can drive, registered per class: a property (a getter and a
// setter) or a field. A class registers its members once, usually from a static initialiser
// or before its first tween; a name registered again replaces the earlier member.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace Vellum::Tweens {

/// Reads and writes one float member; the pointer is the object, as the registered class.
struct FloatMember {
    std::function<float(const void*)> get;
    std::function<void(void*, float)> set;
};

class FloatPropertyRegistry {
public:
    FloatPropertyRegistry() = delete;

    template <class T>
    static void RegisterProperty(std::string name, float (T::*getter)() const,
                                 void (T::*setter)(float)) {
        Add(typeid(T), std::move(name), false,
            FloatMember{[getter](const void* o) { return (static_cast<const T*>(o)->*getter)(); },
                        [setter](void* o, float v) { (static_cast<T*>(o)->*setter)(v); }});
    }
    /// A property computed by functions, for members that are not plain getter/setter pairs.
    template <class T>
    static void RegisterProperty(std::string name, std::function<float(const T&)> getter,
                                 std::function<void(T&, float)> setter) {
        Add(typeid(T), std::move(name), false,
            FloatMember{[getter](const void* o) { return getter(*static_cast<const T*>(o)); },
                        [setter](void* o, float v) { setter(*static_cast<T*>(o), v); }});
    }
    template <class T>
    static void RegisterField(std::string name, float T::*field) {
        Add(typeid(T), std::move(name), true,
            FloatMember{[field](const void* o) { return static_cast<const T*>(o)->*field; },
                        [field](void* o, float v) { static_cast<T*>(o)->*field = v; }});
    }

    /// The property named `name` of exactly `type`, else its field of that name, else null.
    static std::shared_ptr<const FloatMember> Find(std::type_index type, std::string_view name);
    /// Forgets everything registered for `type`.
    static void Unregister(std::type_index type);

private:
    static void Add(std::type_index type, std::string name, bool isField, FloatMember member);
};

}  // namespace Vellum::Tweens
