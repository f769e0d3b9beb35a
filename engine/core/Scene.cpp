/*
 * Turns the host's frame-stage calls into component callbacks and carries out creation, activation
 * and destruction around them. A new component is registered in ordered lists, woken (Awake, then
 * OnEnable), started by RunStarts and from then on reached by the update stages. Destruction only
 * marks and queues; ReleaseDestroyed later delivers OnDisable and OnDestroy, frees the memory and
 * closes the gaps. Entries are emptied to null rather than erased while a frame runs, because the
 * stage loops walk the lists by index. The flags awake, enabledCalled, started and startQueued on
 * each component keep its callbacks paired and in order.
 */
#include "engine/core/Scene.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

#include "engine/log/Log.h"

namespace engine {

namespace {
// Gives the readable type name for log lines, or the raw mangled name when demangling fails.
// __cxa_demangle allocates its result with malloc, so it is copied into the string and then freed;
// free accepts the null of a failure.
std::string TypeName(const Component& c) {
    int status = 0;
    const char* mangled = typeid(c).name();
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    return name;
}
}  // namespace

Scene::Scene(FrameClock& clock, Random& random) : clock(clock), random(random), routines(clock) {}

void Scene::SetRunSeed(std::uint32_t seed) {
    runSeed = seed;
    effectsRandom.Seed(Random::StreamSeed(seed, RandomStream::Effects));
}

Scene::~Scene() {
    // The order below matters: callbacks run first, then the lists of raw pointers are emptied,
    // then the objects die, and the systems go last so they outlive every object.
    tearingDown = true;
    // Every component hears OnDisable/OnDestroy while all of the scene still exists.
    ForEachComponent([&](Component& c) {
        // Only a component that heard OnEnable hears OnDisable, and only one that was awake hears
        // OnDestroy.
        if (c.enabledCalled) {
            c.enabledCalled = false;
            Guard(c, "OnDisable", [&] { c.OnDisable(); });
        }
        if (c.awake) Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
        routines.StopAll(&c);
    });
    for (auto& [order, list] : components) list.clear();
    for (auto& stage : stages) stage.clear();
    roots.clear();
    objects.clear();
    systemsByType.clear();
    systems.clear();
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    objects.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& object = *objects.back();
    Transform& t = object.GetTransform();
    // The link to the parent is made before the activity refresh, which needs the object's place
    // in the tree.
    t.parent = parent;
    (parent ? parent->children : roots).push_back(&t);
    object.RefreshActiveInHierarchy();
    return object;
}

// Marks the whole subtree but queues only its top, since Release walks down from there. Destroying
// a child and then its parent queues both; the child is released first and detached, so the
// parent's walk no longer meets it. In the other order the second call returns at once.
void Scene::Destroy(GameObject& object) {
    if (object.IsDestroyed()) return;
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->MarkDestroyed();
        for (auto& c : o->components) {
            c->MarkDestroyed();
            routines.StopAll(c.get());  // a dying object's routines must not act any more
        }
        for (Transform* child : o->transform.Children()) stack.push_back(&child->GetGameObject());
    }
    pendingRelease.push_back(&object);
}

void Scene::Destroy(Component& component) {
    if (component.IsDestroyed()) return;
    component.MarkDestroyed();
    routines.StopAll(&component);
    pendingComponentRelease.push_back(&component);
}

// Nested builds only add to pendingWake; the outermost one wakes everything. If the build step
// throws, the depth is restored before the exception goes on to the caller.
void Scene::Build(const std::function<void(Scene&)>& build) {
    ++buildDepth;
    try {
        build(*this);
    } catch (...) {
        --buildDepth;
        throw;
    }
    if (--buildDepth > 0) return;
    std::vector<Component*> batch;
    // Swapped out because an Awake below may call Build again; the depth is 0 by now, so that
    // inner build gathers and wakes its own batch.
    batch.swap(pendingWake);
    batch.erase(std::remove(batch.begin(), batch.end(), nullptr), batch.end());
    // The sort must be stable to keep registration order among equals: A, B, C with orders 0, -5,
    // 0 wake as B, A, C.
    std::stable_sort(batch.begin(), batch.end(), [](const Component* a, const Component* b) {
        return a->ExecutionOrder() < b->ExecutionOrder();
    });
    for (Component* c : batch) {
        // Checked right before each call, as an earlier Awake may have destroyed or deactivated
        // this one. Inactive components stay asleep until OnActivated reaches them.
        if (c && !c->IsDestroyed() && c->GetGameObject().ActiveInHierarchy()) Wake(*c);
    }
}

void Scene::RegisterPrefab(std::string name, PrefabFactory factory) {
    prefabs[std::move(name)] = std::move(factory);
}

bool Scene::HasPrefab(std::string_view name) const {
    return prefabs.find(std::string(name)) != prefabs.end();
}

// Outside any other build, the copy's active components have had Awake and OnEnable when this
// returns. Called inside a build, they are woken only when the outermost build ends.
GameObject* Scene::Instantiate(std::string_view prefab, Transform* parent) {
    auto it = prefabs.find(std::string(prefab));
    if (it == prefabs.end()) {
        Log::Error("no template named \"{0}\"", prefab);
        return nullptr;
    }
    GameObject* root = nullptr;
    // Copy the factory: a build step may register more templates and rehash the table.
    PrefabFactory factory = it->second;
    Build([&](Scene& scene) { root = &factory(scene, parent); });
    return root;
}

// Linear search in creation order: the first match wins, and inactive objects are found too.
GameObject* Scene::FindObject(std::string_view name) const {
    for (const auto& o : objects) {
        if (!o->IsDestroyed() && o->Name() == name) return o.get();
    }
    return nullptr;
}

// Enters the component in both stage lists with its flag at 0, so neither stage runs it before
// UpdateLive sets the flag. stageSlots holds its index there, and the list is looked up again by
// ExecutionOrder, so that value must not change during the component's life.
void Scene::Register(Component& component) {
    component.sequence = ++nextSequence;
    const int order = component.ExecutionOrder();
    components[order].push_back(&component);
    for (int k = 0; k < 2; ++k) {
        StageList& list = stages[k][order];
        component.stageSlots[k] = static_cast<std::uint32_t>(list.items.size());
        list.items.push_back(&component);
        list.live.push_back(0);
    }
    if (buildDepth > 0) {
        pendingWake.push_back(&component);
    } else if (component.GetGameObject().ActiveInHierarchy() && !component.IsDestroyed()) {
        Wake(component);
    }
}

void Scene::Wake(Component& c) {
    if (!c.awake) {
        // Set before the callback, so an Awake that leads back here is not run a second time.
        c.awake = true;
        startQueue.push_back(&c);
        c.startQueued = true;
        Guard(c, "Awake", [&] { c.Awake(); });
    }
    // Tested after Awake, which may have disabled or destroyed the component.
    if (c.enabled && !c.enabledCalled && !c.IsDestroyed() && c.GetGameObject().ActiveInHierarchy())
        Enable(c);
}

// The flag needs started as well as enabledCalled, so a component that is enabled but waiting for
// Start is passed over by the stages. A slot of NO_SLOT means it has left that stage's list.
void Scene::UpdateLive(Component& c) {
    const char live = c.started && c.enabledCalled && !c.resting && !c.IsDestroyed() ? 1 : 0;
    for (int k = 0; k < 2; ++k) {
        if (c.stageSlots[k] == Component::NO_SLOT) continue;
        auto found = stages[k].find(c.ExecutionOrder());
        if (found != stages[k].end()) found->second.live[c.stageSlots[k]] = live;
    }
}

void Scene::Enable(Component& c) {
    if (c.enabledCalled) return;
    // Set before OnEnable runs, so a Disable from inside the callback takes effect and a repeated
    // Enable does nothing.
    c.enabledCalled = true;
    UpdateLive(c);
    // A component that waited inactive for its Start is queued again only now.
    if (c.awake && !c.started && !c.startQueued) {
        startQueue.push_back(&c);
        c.startQueued = true;
    }
    Guard(c, "OnEnable", [&] { c.OnEnable(); });
}

// Does nothing unless OnEnable was delivered, so callers such as Release may call it without
// checking.
void Scene::Disable(Component& c) {
    if (!c.enabledCalled) return;
    c.enabledCalled = false;
    UpdateLive(c);
    Guard(c, "OnDisable", [&] { c.OnDisable(); });
}

void Scene::OnActivated(GameObject& root) {
    // Collect first: callbacks may change the hierarchy under us.
    std::vector<Component*> list;
    root.Visit(false, [&](GameObject& o) {
        for (auto& c : o.components) list.push_back(c.get());
        return true;
    });
    // During a build, sleeping components wait for the common wake step. One can be queued twice,
    // from Register and from here; the second Wake finds awake set and does not repeat Awake.
    if (buildDepth > 0) {
        for (Component* c : list) {
            if (!c->awake)
                pendingWake.push_back(c);
            else if (c->enabled)
                Enable(*c);
        }
        return;
    }
    for (Component* c : list) {
        // A callback earlier in the list may have destroyed this component or switched its object
        // off again.
        if (c->IsDestroyed() || !c->GetGameObject().ActiveInHierarchy()) continue;
        Wake(*c);
    }
}

void Scene::OnDeactivated(GameObject& root) {
    std::vector<Component*> list;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (auto& c : o->components) list.push_back(c.get());
        for (Transform* child : o->transform.Children()) {
            // A child switched off by itself was inactive already, so its branch has nothing to
            // disable.
            if (child->GetGameObject().activeSelf) stack.push_back(&child->GetGameObject());
        }
    }
    for (Component* c : list) {
        routines.StopAll(c);
        // An earlier OnDisable may have activated the object again; its components then stay
        // enabled, though their routines have been stopped.
        if (!c->GetGameObject().ActiveInHierarchy()) Disable(*c);
    }
}

void Scene::PollInput() {
    for (auto& s : systems) s->PollInput();
}

void Scene::RunStarts() {
    // Index loop: a Start may add components, which start in this same pass when active.
    // Inactive ones leave the queue; enabling them queues them again.
    std::vector<Component*> queue;
    while (!startQueue.empty()) {
        // The swap leaves startQueue empty for components queued by the Starts below; the outer
        // loop picks them up in its next round.
        queue.swap(startQueue);
        for (Component* c : queue) {
            if (!c) continue;
            // Cleared before the checks, so a component skipped here as inactive can be queued
            // again by Enable.
            c->startQueued = false;
            if (c->IsDestroyed() || !c->IsActiveAndEnabled() || c->started) continue;
            c->started = true;
            UpdateLive(*c);
            Guard(*c, "Start", [&] { c->Start(); });
        }
        queue.clear();
    }
}

void Scene::StepPhysics(float dt) {
    for (auto& s : systems) s->StepPhysics(dt);
}

template <class Call>
void Scene::RunStage(Stage stage, bool Component::*isDefault, const char* what, Call call) {
    // The count is taken once, so entries appended by a callback wait for a later pass. Indices
    // hold during the pass because removals only empty an entry.
    for (auto& [order, list] : stages[stage]) {
        const std::size_t count = list.items.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (!list.live[i]) {
                // Resting and pooled components are most of a busy list: short gaps (a ball's
                // idle effects) are stepped over here, long ones (a pool at rest) in blocks.
                const char* from = list.live.data();
                // With i at 3 in a list of 100, entries up to 18 are tested one by one, then
                // memchr looks from 19 for a flag of 1. In a list of 10, near is 10, memchr gets
                // zero bytes and the loop ends.
                const std::size_t near = std::min(count, i + 16);
                while (i < near && !from[i]) ++i;
                if (i == near) {
                    const void* next = std::memchr(from + i, 1, count - i);
                    if (!next) break;
                    i = static_cast<std::size_t>(static_cast<const char*>(next) - from);
                }
            }
            Component* c = list.items[i];
            // Delivered OnEnable is active and enabled, known without a visit to the object.
            if (!c || !c->started || !c->enabledCalled || c->IsDestroyed()) continue;
            Guard(*c, what, [&] { call(*c); });
            // Read after the call: a component whose default flag is set leaves this stage's list
            // for good but keeps its place in the other. The second test covers a callback that
            // has already emptied the slot.
            if (c->*isDefault && list.items[i] == c) {
                list.items[i] = nullptr;
                list.live[i] = 0;
                c->stageSlots[stage] = Component::NO_SLOT;
                componentsDirty = true;
            }
        }
    }
}

void Scene::RunUpdates() {
    RunStage(UPDATE_STAGE, &Component::defaultUpdate, "Update", [](Component& c) { c.Update(); });
}

void Scene::RunLateUpdates() {
    RunStage(LATE_UPDATE_STAGE, &Component::defaultLateUpdate, "LateUpdate",
             [](Component& c) { c.LateUpdate(); });
}

void Scene::Render() {
    for (auto& s : systems) s->Render();
}

void Scene::ReleaseDestroyed() {
    // Releasing may run OnDestroy, which may destroy more: loop until nothing is pending.
    while (!pendingRelease.empty() || !pendingComponentRelease.empty()) {
        // Components go before objects: Release reads the component and its owner, and both could
        // be gone if the objects were freed first.
        std::vector<Component*> components;
        components.swap(pendingComponentRelease);
        for (Component* c : components) Release(*c);
        std::vector<GameObject*> batch;
        batch.swap(pendingRelease);
        for (GameObject* o : batch) Release(*o);
    }
    if (componentsDirty) CompactLists();
    for (auto& s : systems) s->EndFrame();
}

// Moves entries down in place and renumbers their slots: [A, null, C] becomes [A, C] and C's slot
// goes from 2 to 1. It must not run inside a stage pass, which relies on fixed indices.
void Scene::CompactLists() {
    for (auto& [order, list] : components)
        list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    for (int k = 0; k < 2; ++k) {
        for (auto& [order, list] : stages[k]) {
            std::size_t kept = 0;
            for (std::size_t i = 0; i < list.items.size(); ++i) {
                Component* c = list.items[i];
                if (!c) continue;
                list.items[kept] = c;
                list.live[kept] = list.live[i];
                c->stageSlots[k] = static_cast<std::uint32_t>(kept);
                ++kept;
            }
            list.items.resize(kept);
            list.live.resize(kept);
        }
    }
    startQueue.erase(std::remove(startQueue.begin(), startQueue.end(), nullptr), startQueue.end());
    componentsDirty = false;
}

void Scene::ClearSlots(Component& c) {
    Component* none = nullptr;
    const int order = c.ExecutionOrder();
    if (auto found = components.find(order); found != components.end())
        std::replace(found->second.begin(), found->second.end(), &c, none);
    for (int k = 0; k < 2; ++k) {
        const std::uint32_t slot = c.stageSlots[k];
        // From here on UpdateLive skips this component, so it cannot write a flag into an entry
        // that now belongs to another.
        c.stageSlots[k] = Component::NO_SLOT;
        if (slot == Component::NO_SLOT) continue;
        auto found = stages[k].find(order);
        if (found == stages[k].end() || found->second.items[slot] != &c) continue;
        found->second.items[slot] = nullptr;
        found->second.live[slot] = 0;
    }
    std::replace(startQueue.begin(), startQueue.end(), &c, none);
    std::replace(pendingWake.begin(), pendingWake.end(), &c, none);
    componentsDirty = true;
}

void Scene::Release(GameObject& object) {
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        subtree.push_back(o);
        for (Transform* child : o->transform.Children()) stack.push_back(&child->GetGameObject());
    }
    // Every callback runs before anything is freed, so an OnDestroy can still reach the rest of
    // the subtree. Routines are stopped again because some may have started since Destroy.
    for (GameObject* o : subtree) {
        for (auto& c : o->components) {
            routines.StopAll(c.get());
            Disable(*c);
            if (c->awake) Guard(*c, "OnDestroy", [&] { c->OnDestroy(); });
        }
    }
    // A callback above may have re-parented something into the subtree: detach what is there now.
    object.transform.DetachFromParent();
    for (GameObject* o : subtree) {
        for (auto& c : o->components) ClearSlots(*c);
    }
    // Links are cut first because the objects are freed in creation-list order, where a parent can
    // go before its child.
    for (GameObject* o : subtree) {
        for (Transform* child : o->transform.children) child->parent = nullptr;
        o->transform.children.clear();
    }
    // The set lets one pass over all objects remove the whole subtree.
    std::unordered_set<const GameObject*> doomed(subtree.begin(), subtree.end());
    objects.erase(std::remove_if(objects.begin(), objects.end(),
                                 [&](const std::unique_ptr<GameObject>& p) {
                                     return doomed.count(p.get()) != 0;
                                 }),
                  objects.end());
}

// Erasing from the pending list is possible here because ReleaseDestroyed walks a swapped-out
// batch.
void Scene::Unlist(Component& c) {
    ClearSlots(c);
    pendingComponentRelease.erase(
        std::remove(pendingComponentRelease.begin(), pendingComponentRelease.end(), &c),
        pendingComponentRelease.end());
}

void Scene::Release(Component& c) {
    GameObject& owner = c.GetGameObject();
    if (owner.IsDestroyed()) return;  // its object's release takes care of it
    Disable(c);
    if (c.awake) Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
    // Must come before the erase below, which frees the component and would leave its pointer in
    // the lists.
    Unlist(c);
    auto& list = owner.components;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const std::unique_ptr<Component>& p) { return p.get() == &c; }),
               list.end());
}

// Goes in execution order; a handler that throws is logged and the rest still hear the call.
void Scene::BroadcastFocus(bool focused) {
    ForEachComponent([&](Component& c) {
        if (c.IsActiveAndEnabled())
            Guard(c, "OnApplicationFocus", [&] { c.OnApplicationFocus(focused); });
    });
}

void Scene::BroadcastPause(bool paused) {
    ForEachComponent([&](Component& c) {
        if (c.IsActiveAndEnabled())
            Guard(c, "OnApplicationPause", [&] { c.OnApplicationPause(paused); });
    });
}

// A type Door throwing "no key" in Start is logged as "Door.Start threw: no key".
void Scene::ReportException(Component& component, const char* what, const char* message) {
    Log::Error("{0}.{1} threw: {2}", TypeName(component), what, message);
}

}  // namespace engine
