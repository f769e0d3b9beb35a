/*
 * Stores named colours and numbers in two plain lists that are searched from the front, in the
 * order the names were first set. The setters overwrite an existing entry or append a new one, so
 * a name appears at most once per list.
 */
#include "engine/render/Material.h"

#include <algorithm>

namespace engine {

namespace {
// Compares names exactly and returns end() on a miss; callers test for that before touching the
// entry.
template <class V>
auto Find(std::vector<std::pair<std::string, V>>& list, std::string_view key) {
    return std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.first == key; });
}
template <class V>
auto Find(const std::vector<std::pair<std::string, V>>& list, std::string_view key) {
    return std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.first == key; });
}
}  // namespace

void Material::SetColor(std::string_view property, engine::Color value) {
    auto it = Find(colors, property);
    if (it != colors.end()) {
        it->second = value;
    } else {
        colors.emplace_back(std::string(property), value);
    }
}

// A stored white and a missing name look the same here; HasColor tells them apart.
engine::Color Material::GetColor(std::string_view property) const {
    auto it = Find(colors, property);
    return it != colors.end() ? it->second : engine::Color::White();
}

bool Material::HasColor(std::string_view property) const {
    return Find(colors, property) != colors.end();
}

void Material::SetFloat(std::string_view property, float value) {
    auto it = Find(floats, property);
    if (it != floats.end()) {
        it->second = value;
    } else {
        floats.emplace_back(std::string(property), value);
    }
}

float Material::GetFloat(std::string_view property) const {
    auto it = Find(floats, property);
    return it != floats.end() ? it->second : 0.0f;
}

bool Material::HasFloat(std::string_view property) const {
    return Find(floats, property) != floats.end();
}

}  // namespace engine
