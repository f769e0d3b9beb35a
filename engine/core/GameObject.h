#pragma once
// A named object of the scene: a transform, a list of components and children. The scene owns
// every object; an object owns its components. Activation and destruction go through the scene
// so that lifecycle calls happen at defined points of the frame.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    const std::string& Tag() const { return tag; }
    void SetTag(std::string value) { tag = std::move(value); }
    bool CompareTag(std::string_view value) const { return tag == value; }
    /// Physics layer index, 0..31.
    int Layer() const { return layer; }
    void SetLayer(int value);
    /// Bumped on every layer change, so systems caching the layer can notice.
    unsigned LayerVersion() const { return layerVersion; }

    bool ActiveSelf() const { return activeSelf; }
    /// Kept up to date by activation and re-parenting, so asking costs nothing.
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool value);

    Transform& GetTransform() { return transform; }
    const Transform& GetTransform() const { return transform; }
    Scene& GetScene() const { return scene; }
    Handle<GameObject> GetHandle() { return Handle<GameObject>(this); }

    /// Adds a component. On an active object outside a scene build its Awake and OnEnable run
    /// before this returns.
    template <class T, class... A>
    T& AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) found.push_back(t);
        }
        return found;
    }
    /// This object first, then its descendants depth-first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) {
        T* found = nullptr;
        Visit(includeInactive, [&](GameObject& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> found;
        Visit(includeInactive, [&](GameObject& o) {
            for (T* t : o.GetComponents<T>()) found.push_back(t);
            return true;
        });
        return found;
    }
    /// This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() {
        for (Transform* t = &transform; t; t = t->Parent()) {
            if (T* c = t->GetGameObject().GetComponent<T>()) return c;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    /// Delivers a trigger contact to every enabled component of this object.
    void SendTriggerEnter(Collider2D& other);

private:
    friend class Scene;
    friend class Transform;
    void Attach(std::unique_ptr<Component> component);
    /// Recomputes the cached flag of this object and its descendants from their parents.
    void RefreshActiveInHierarchy();
    /// Depth-first walk; `visit` returns false to stop.
    template <class F>
    bool Visit(bool includeInactive, F&& visit) {
        if (!includeInactive && !ActiveInHierarchy()) return true;
        return VisitFrom(includeInactive, visit);
    }
    template <class F>
    bool VisitFrom(bool includeInactive, F& visit) {
        if (!visit(*this)) return false;
        for (Transform* child : transform.Children()) {
            GameObject& o = child->GetGameObject();
            if (!includeInactive && !o.activeSelf) continue;
            if (!o.VisitFrom(includeInactive, visit)) return false;
        }
        return true;
    }

    // The scene, the active flags and the transform's moving part share the first cache lines.
    Scene& scene;
    bool activeSelf = true;
    bool activeInHierarchy = true;
    Transform transform;
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    unsigned layerVersion = 0;
    std::vector<std::unique_ptr<Component>> components;
};

}  // namespace engine
