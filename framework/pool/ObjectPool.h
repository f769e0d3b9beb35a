#pragma once
// Ready-made copies of template objects, per pooled class and optional sub-pool key. Hands out
// the first free copy and grows by one copy when none is free. Copies are never destroyed: users
// give them back with SetAvailable, and whole pools are returned with SetAllAvailable.

#include <map>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "framework/pool/PoolableObject.h"
#include "framework/pool/Singleton.h"

namespace Vellum {

class ObjectPool : public Singleton<ObjectPool> {
public:
    /// One pooled template, set when the scene is built.
    struct PoolDescriptor {
        /// Name of the scene template whose copies carry the pooled component.
        std::string templateName;
        /// Class of the pooled component on the template's root object.
        std::type_index type = std::type_index(typeid(void));
        std::string specialKey;
        int count = 0;

        template <class T>
        static PoolDescriptor Of(std::string templateName, int count, std::string specialKey = {}) {
            return {std::move(templateName), std::type_index(typeid(T)), std::move(specialKey),
                    count};
        }
    };

    std::vector<PoolDescriptor> objectTemplates;
    const std::vector<PoolDescriptor>& ObjectTemplates() const { return objectTemplates; }

    void Awake() override;

    /// A free object of class T from the key's pool, already spawned; grows the pool by one copy
    /// when none is free and `add` is set. Null when nothing can be had.
    template <class T>
    T* GetAvailable(const std::string& specialKey = {}, bool add = true) {
        return dynamic_cast<T*>(GetAvailable(std::type_index(typeid(T)), specialKey, add));
    }
    PoolableObject* GetAvailable(std::type_index type, const std::string& specialKey = {},
                                 bool add = true);

    template <class T>
    void SetAllAvailable(const std::string& specialKey = {}) {
        SetAllAvailable(std::type_index(typeid(T)), specialKey);
    }
    void SetAllAvailable(std::type_index type, const std::string& specialKey = {});

    template <class T>
    void Shuffle(const std::string& specialKey = {}) {
        Shuffle(std::type_index(typeid(T)), specialKey);
    }
    void Shuffle(std::type_index type, const std::string& specialKey = {});

    /// Grows the pool by one copy (not spawned); null when no descriptor matches.
    PoolableObject* AddAvailable(std::type_index type, const std::string& specialKey = {});
    PoolableObject* InstantiatePoolable(const PoolDescriptor& descriptor, int index);

    /// Objects of one pool, in hand-out order (for inspection and tests).
    std::vector<PoolableObject*> Objects(std::type_index type,
                                         const std::string& specialKey = {}) const;

private:
    using Key = std::pair<std::type_index, std::string>;
    std::map<Key, std::vector<engine::Handle<PoolableObject>>> objectsPerType;
};

}  // namespace Vellum
