/*
 * Keeps a process-wide table from class to its named float accessors, with properties and fields
 * held apart so that a property wins over a field of the same name. Lookup matches the exact type
 * and doesn't search base classes.
 */
#include "framework/tweens/FloatPropertyRegistry.h"

#include <map>
#include <unordered_map>

namespace Vellum::Tweens {

namespace {

struct ClassMembers {
    // The transparent comparator lets Find search with a string_view without building a
    // std::string.
    std::map<std::string, std::shared_ptr<const FloatMember>, std::less<>> properties;
    std::map<std::string, std::shared_ptr<const FloatMember>, std::less<>> fields;
};

std::unordered_map<std::type_index, ClassMembers>& Registry() {
    // Built on first use, so static initialisers in other source files can register in whatever
    // order they run.
    static std::unordered_map<std::type_index, ClassMembers> registry;
    return registry;
}

}  // namespace

void FloatPropertyRegistry::Add(std::type_index type, std::string name, bool isField,
                                FloatMember member) {
    ClassMembers& members = Registry()[type];
    auto& table = isField ? members.fields : members.properties;
    // Replaces the table's pointer, not the member itself, so a tween already holding the old
    // accessor keeps using it.
    table[std::move(name)] = std::make_shared<const FloatMember>(std::move(member));
}

std::shared_ptr<const FloatMember> FloatPropertyRegistry::Find(std::type_index type,
                                                               std::string_view name) {
    auto it = Registry().find(type);
    if (it == Registry().end()) return nullptr;
    if (auto p = it->second.properties.find(name); p != it->second.properties.end())
        return p->second;
    if (auto f = it->second.fields.find(name); f != it->second.fields.end()) return f->second;
    return nullptr;
}

void FloatPropertyRegistry::Unregister(std::type_index type) {
    Registry().erase(type);
}

}  // namespace Vellum::Tweens
