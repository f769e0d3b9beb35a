/*
 * Keeps a program-wide registry of slot collectors, filled during static initialization, and a map
 * of bound classes in each container. Binding looks up the collector once and stores the resulting
 * slots beside the instance; injection walks those stored slots and resolves a service for each.
 */
#include "framework/ioc/IOCContainer.h"

#include "framework/ioc/TypeName.h"

namespace Vellum::IOC {

namespace {
// A function-local static is built on first use, so registrations from other source files work
// whatever order their statics initialize in.
std::unordered_map<std::type_index, TypeRegistry::Collector>& Registry() {
    static std::unordered_map<std::type_index, TypeRegistry::Collector> registry;
    return registry;
}
}  // namespace

bool TypeRegistry::Add(std::type_index type, Collector collector) {
    Registry()[type] = collector;
    return true;
}

TypeRegistry::Collector TypeRegistry::Find(std::type_index type) {
    auto it = Registry().find(type);
    return it == Registry().end() ? nullptr : it->second;
}

IOCContainer::TypeDesc IOCContainer::TypeDesc::Create(std::type_index type, void* instance) {
    TypeDesc desc;
    desc.Instance = instance;
    // A class without a collector gets empty slot lists: it can still be resolved as a service,
    // and injecting into it changes nothing.
    if (TypeRegistry::Collector collect = TypeRegistry::Find(type)) {
        for (DependencySlot& slot : collect()) {
            (slot.isField ? desc.Fields : desc.Properties).push_back(std::move(slot));
        }
    }
    return desc;
}

void IOCContainer::Bind(std::type_index type, void* instance) {
    if (typeDescs.count(type)) return;
    typeDescs.emplace(type, TypeDesc::Create(type, instance));
}

void* IOCContainer::Resolve(std::type_index type) const {
    auto it = typeDescs.find(type);
    if (it == typeDescs.end()) throw IOCContainerException("type not found " + ShortTypeName(type));
    return it->second.Instance;
}

void IOCContainer::Inject(std::type_index type, void* injectTo) {
    // A class first seen here is entered with a null instance, so resolving it later returns null
    // instead of throwing.
    if (!typeDescs.count(type)) Bind(type, nullptr);
    // A Resolve that throws stops here: members assigned before it stay assigned.
    const TypeDesc& desc = typeDescs.at(type);
    // The reference survives a setter that binds more classes, because unordered_map keeps its
    // elements in place when it rehashes.
    for (const DependencySlot& slot : desc.Fields) slot.assign(injectTo, Resolve(slot.serviceType));
    for (const DependencySlot& slot : desc.Properties)
        slot.assign(injectTo, Resolve(slot.serviceType));
}

}  // namespace Vellum::IOC
