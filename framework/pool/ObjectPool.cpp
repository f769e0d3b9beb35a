/*
 * Keeps lists of handles to template copies, keyed by class and sub-pool key. Awake fills the
 * lists from objectTemplates; GetAvailable scans one list for the first free copy and falls back
 * to AddAvailable, and both ways of growing go through InstantiatePoolable. List order decides
 * what is handed out next, so Shuffle changes later picks.
 */
#include "framework/pool/ObjectPool.h"

#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "framework/ioc/TypeName.h"
#include "framework/util/ExtensionMethods.h"

namespace Vellum {

void ObjectPool::Awake() {
    for (const PoolDescriptor& d : objectTemplates) {
        // Descriptors with the same type and key feed one list, and numbering goes on from its
        // size: counts of 3 and 2 give names ending in 0 to 4 when every copy succeeds.
        auto& list = objectsPerType[{d.type, d.specialKey}];
        for (int i = 0; i < d.count; ++i) {
            if (PoolableObject* copy = InstantiatePoolable(d, static_cast<int>(list.size())))
                list.emplace_back(copy);
        }
    }
}

PoolableObject* ObjectPool::InstantiatePoolable(const PoolDescriptor& d, int index) {
    engine::GameObject* copy = GetScene().Instantiate(d.templateName);
    if (!copy) return nullptr;
    copy->SetName(IOC::ShortTypeName(d.type) + " " + std::to_string(index));
    PoolableObject* pooled = nullptr;
    for (const auto& c : copy->Components()) {
        engine::Component& component = *c;
        // Compares the exact runtime class, so a component derived from d.type is passed over.
        // With several matches the last one wins.
        if (std::type_index(typeid(component)) == d.type)
            pooled = dynamic_cast<PoolableObject*>(&component);
    }
    if (!pooled) {
        engine::Log::Error("template \"{0}\" has no pooled {1}", d.templateName,
                           IOC::ShortTypeName(d.type));
        // Without the component the copy could never be handed out, so it is not left behind in
        // the scene.
        GetScene().Destroy(*copy);
        return nullptr;
    }
    pooled->SetAvailable();
    return pooled;
}

PoolableObject* ObjectPool::GetAvailable(std::type_index type, const std::string& specialKey,
                                         bool add) {
    auto it = objectsPerType.find({type, specialKey});
    if (it != objectsPerType.end()) {
        for (const auto& handle : it->second) {
            PoolableObject* o = handle.Get();
            if (o && o->IsAvailable()) {
                // Spawn marks the object taken before it is returned; otherwise the next call
                // would pick it again.
                o->Spawn();
                return o;
            }
        }
    }
    if (!add) return nullptr;
    PoolableObject* o = AddAvailable(type, specialKey);
    if (o) o->Spawn();
    return o;
}

PoolableObject* ObjectPool::AddAvailable(std::type_index type, const std::string& specialKey) {
    for (const PoolDescriptor& d : objectTemplates) {
        if (d.type != type || d.specialKey != specialKey) continue;
        auto& list = objectsPerType[{type, specialKey}];
        // Only the first matching descriptor is tried: if its copy fails, the result is null even
        // when a later descriptor matches too.
        PoolableObject* copy = InstantiatePoolable(d, static_cast<int>(list.size()));
        if (copy) list.emplace_back(copy);
        return copy;
    }
    return nullptr;
}

void ObjectPool::SetAllAvailable(std::type_index type, const std::string& specialKey) {
    auto it = objectsPerType.find({type, specialKey});
    if (it == objectsPerType.end()) return;
    // Copy: SetAvailable may ask the pool for more.
    auto list = it->second;
    for (const auto& handle : list) {
        PoolableObject* o = handle.Get();
        if (o && !o->IsAvailable()) o->SetAvailable();
    }
}

void ObjectPool::Shuffle(std::type_index type, const std::string& specialKey) {
    auto it = objectsPerType.find({type, specialKey});
    if (it == objectsPerType.end()) return;
    ExtensionMethods::Shuffle(it->second, Rng());
}

std::vector<PoolableObject*> ObjectPool::Objects(std::type_index type,
                                                 const std::string& specialKey) const {
    std::vector<PoolableObject*> out;
    auto it = objectsPerType.find({type, specialKey});
    if (it == objectsPerType.end()) return out;
    for (const auto& handle : it->second) {
        // Handles whose object is gone are skipped, so the result can be shorter than the stored
        // list.
        if (PoolableObject* o = handle.Get()) out.push_back(o);
    }
    return out;
}

}  // namespace Vellum
