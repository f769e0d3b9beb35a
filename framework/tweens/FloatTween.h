#pragma once
// Drives a named float of any object (a property, else a field) found through the per-class
// `FloatPropertyRegistry`. The member is looked up by the object's static class first and, for
// polymorphic classes, by its dynamic class. A scene object (component or game object) is
// watched and its tween dropped once it is destroyed; a plain object must outlive its tweens
// or have them cleared first.

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>

#include "framework/tweens/FloatPropertyRegistry.h"
#include "framework/tweens/FloatTweenException.h"
#include "framework/tweens/Tween.h"

namespace Vellum::Tweens {

class FloatTween : public Tween {
public:
    /// Throws `FloatTweenException` ("can't find property <name> on <object>") when the
    /// object's class has no float member of that name.
    template <class T>
    FloatTween(EaseFunc easeFunc, T& obj, std::string propName, float dest, float duration,
               float delay = 0.0f)
        : Tween(easeFunc, TweenTarget::Of(obj), duration, delay),
          propName(std::move(propName)),
          dest(dest) {
        Bind(obj);
    }

    const std::string& PropName() const { return propName; }
    float StartValue() const { return start; }
    float Dest() const { return dest; }

protected:
    void DoStart() override;
    void DoUpdate(float deltaTime) override;

private:
    template <class T>
    void Bind(T& obj) {
        member = FloatPropertyRegistry::Find(typeid(T), propName);
        self = static_cast<void*>(&obj);
        if constexpr (std::is_polymorphic_v<T>) {
            if (!member) {
                // Registered for the object's own class: address it as that class.
                member = FloatPropertyRegistry::Find(typeid(obj), propName);
                self = dynamic_cast<void*>(&obj);
            }
        }
        if (!member) throw FloatTweenException(NotFoundMessage(Describe(obj)));
    }
    template <class T>
    static std::string Describe(T& obj) {
        if constexpr (std::is_base_of_v<engine::Object, T>)
            return DescribeObject(static_cast<const engine::Object&>(obj));
        else
            return DescribeType(typeid(obj));
    }
    static std::string DescribeObject(const engine::Object& obj);
    static std::string DescribeType(std::type_index type);
    std::string NotFoundMessage(const std::string& description) const;

    std::string propName;
    std::shared_ptr<const FloatMember> member;
    /// The object, as the class the member was registered for.
    void* self = nullptr;
    float start = 0.0f;
    float dest = 0.0f;
};

}  // namespace Vellum::Tweens
