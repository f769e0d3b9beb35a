#pragma once
// Base of single-instance components (the pool, the tween runner, the debug console): the one
// instance of a scene is found in it, or made there, on first use; a component asks for the one
// of its own scene. Main thread only, like every component, so the lookup takes no lock.

#include <string>
#include <typeindex>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "framework/ioc/TypeName.h"

namespace Vellum {

template <class T>
class Singleton : public engine::Component {
public:
    /// The one T of `scene` (a component passes its own); made on an object named
    /// "(singleton) <class>" when the scene has none. Never null.
    static T* Instance(engine::Scene& scene) {
        if (T* existing = instance().Get();
            existing && !existing->IsDestroyed() && &existing->GetScene() == &scene)
            return existing;
        T* found = scene.FindObjectOfType<T>();
        if (!found) {
            engine::GameObject& host = scene.CreateObject(
                "(singleton) " + IOC::QualifiedTypeName(std::type_index(typeid(T))));
            found = &host.AddComponent<T>();
        }
        instance() = found;
        return found;
    }
    static void SetInstance(T* value) { instance() = value; }

private:
    static engine::Handle<T>& instance() {
        static engine::Handle<T> value;
        return value;
    }
};

}  // namespace Vellum
