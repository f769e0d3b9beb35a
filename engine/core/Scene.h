#pragma once
// The one scene of the game: it owns every object and the engine systems, runs the lifecycle of
// components in the frame stages the host calls, and queues structural changes (destruction)
// to the end of the frame.

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/FrameClock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneSystem.h"

namespace engine {

/// Builds one template object tree under `parent` (null for a root) and returns its root.
using PrefabFactory = std::function<GameObject&(Scene&, Transform* parent)>;

class Scene {
public:
    Scene(FrameClock& clock, Random& random);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    /// Marks the object and its children destroyed; they are released at the end of the frame.
    void Destroy(GameObject& object);
    /// Removes one component at the end of the frame; its object stays.
    void Destroy(Component& component);

    /// Runs `build`, then the creation step (Awake, OnEnable) of every component it added, in
    /// execution order and then scene order; so one component's Awake may walk the whole tree.
    void Build(const std::function<void(Scene&)>& build);
    bool IsBuilding() const { return buildDepth > 0; }

    void RegisterPrefab(std::string name, PrefabFactory factory);
    bool HasPrefab(std::string_view name) const;
    /// A fresh copy of a template; null (with a log line) when no template has that name.
    GameObject* Instantiate(std::string_view prefab, Transform* parent = nullptr);

    template <class T, class... A>
    T& AddSystem(A&&... args) {
        auto system = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *system;
        systemsByType[std::type_index(typeid(T))] = system.get();
        systems.push_back(std::move(system));
        return ref;
    }
    template <class T>
    T* GetSystem() const {
        auto it = systemsByType.find(std::type_index(typeid(T)));
        return it == systemsByType.end() ? nullptr : static_cast<T*>(it->second);
    }

    /// Components of type T on objects active in the hierarchy (all objects when asked).
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        ForEachComponent([&](Component& c) {
            if (auto* t = dynamic_cast<T*>(&c);
                t && (includeInactive || c.GetGameObject().ActiveInHierarchy()))
                found.push_back(t);
        });
        return found;
    }
    /// The place `object` has in FindObjectsOfType<T>(includeInactive), found without making
    /// that list: the search stops at it. The list's length when it is not there.
    template <class T>
    std::size_t PlaceOfObjectOfType(const T& object, bool includeInactive = false) const {
        std::size_t before = 0;
        for (const auto& [order, list] : components) {
            for (Component* c : list) {
                if (!c || c->IsDestroyed()) continue;
                const T* t = dynamic_cast<const T*>(c);
                if (!t || !(includeInactive || c->GetGameObject().ActiveInHierarchy())) continue;
                if (t == &object) return before;
                ++before;
            }
        }
        return before;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        ForEachComponent([&](Component& c) {
            if (found) return;
            if (auto* t = dynamic_cast<T*>(&c);
                t && (includeInactive || c.GetGameObject().ActiveInHierarchy()))
                found = t;
        });
        return found;
    }
    GameObject* FindObject(std::string_view name) const;
    const std::vector<Transform*>& Roots() const { return roots; }
    std::size_t ObjectCount() const { return objects.size(); }

    const FrameClock& Clock() const { return clock; }
    FrameClock& MutableClock() { return clock; }
    /// The gameplay generator: only draws that shape the game come from it, so a kept run that
    /// holds its state goes on with the same draws.
    Random& Rng() const { return random; }
    /// Cosmetic draws (particles, shakes, sounds): they may vary without moving the game.
    Random& EffectsRng() const { return effectsRandom; }
    /// The seed the run was started with; other streams (a bot's) derive theirs from it.
    std::uint32_t RunSeed() const { return runSeed; }
    /// Seeds the effects generator from the run's seed.
    void SetRunSeed(std::uint32_t seed);
    RoutineScheduler& Routines() { return routines; }

    // Frame stages, in the order the host calls them.
    void PollInput();
    void RunStarts();
    void StepPhysics(float dt);
    void RunUpdates();
    void ResumeTimedRoutines() { routines.ResumeTimed(); }
    void RunLateUpdates();
    void Render();
    void ResumeEndOfFrameRoutines() { routines.ResumeEndOfFrame(); }
    void ReleaseDestroyed();

    void BroadcastFocus(bool focused);
    void BroadcastPause(bool paused);

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    /// One stage's components, with a flag per entry that may be set only while it could run
    /// (started, enabled, active), so a stage steps over idle pooled objects without visiting
    /// them.
    struct StageList {
        std::vector<Component*> items;
        std::vector<char> live;
    };
    enum Stage { UPDATE_STAGE = 0, LATE_UPDATE_STAGE = 1 };

    void Register(Component& component);
    void OnActivated(GameObject& root);
    void OnDeactivated(GameObject& root);
    void Wake(Component& component);
    void Enable(Component& component);
    void Disable(Component& component);
    void Release(GameObject& object);
    void Release(Component& component);
    void Unlist(Component& component);
    /// Forgets `component` in every ordered list and queue (slots are emptied, then compacted).
    void ClearSlots(Component& component);
    void CompactLists();
    template <class Call>
    void RunStage(Stage stage, bool Component::*isDefault, const char* what, Call call);
    /// Brings the component's flags in the stage lists up to date.
    void UpdateLive(Component& component);
    template <class F>
    void ForEachComponent(F&& f) const {
        for (const auto& [order, list] : components) {
            for (Component* c : list) {
                if (c && !c->IsDestroyed()) f(*c);
            }
        }
    }
    /// Calls a component's callback, logging instead of letting an exception leave the frame.
    template <class F>
    void Guard(Component& component, const char* what, F&& f);
    void ReportException(Component& component, const char* what, const char* message);

    FrameClock& clock;
    Random& random;
    mutable Random effectsRandom;
    std::uint32_t runSeed = 0;
    RoutineScheduler routines;
    std::vector<std::unique_ptr<SceneSystem>> systems;
    std::unordered_map<std::type_index, SceneSystem*> systemsByType;
    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<Transform*> roots;
    /// Update order: by execution order, then by creation.
    std::map<int, std::vector<Component*>> components;
    /// The same order, less the components known to keep the default Update / LateUpdate.
    std::map<int, StageList> stages[2];
    std::vector<Component*> startQueue;
    std::vector<Component*> pendingWake;
    std::vector<GameObject*> pendingRelease;
    std::vector<Component*> pendingComponentRelease;
    std::unordered_map<std::string, PrefabFactory> prefabs;
    std::uint64_t nextSequence = 0;
    int buildDepth = 0;
    bool componentsDirty = false;
    bool tearingDown = false;
};

template <class F>
void Scene::Guard(Component& component, const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        ReportException(component, what, e.what());
    } catch (...) {
        ReportException(component, what, "unknown exception");
    }
}

}  // namespace engine
