/*
 * Keeps 32 layer names and a symmetric collision matrix with one 32-bit row per layer, where bit b
 * of row a says whether layers a and b make contacts. Name lookups scan the names in index order,
 * and an empty string marks a free slot, so naming functions keep the non-empty names unique. Bad
 * indices and unknown names give neutral results (-1, false, an empty name or mask) instead of
 * failing.
 */
#include "engine/physics/PhysicsLayers.h"

#include "engine/log/Log.h"

namespace engine {

namespace {
bool ValidLayer(int layer) {
    return layer >= 0 && layer < PhysicsLayers::kMaxLayers;
}
// LayerToName returns a reference, so a bad index needs an empty string that outlives the call.
const std::string kNoName;
}  // namespace

PhysicsLayers::PhysicsLayers() {
    names[0] = "Default";
    matrix.fill(0xFFFFFFFFu);
}

int PhysicsLayers::NameToLayer(std::string_view name) const {
    // Free slots hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    for (int i = 0; i < kMaxLayers; ++i) {
        if (names[i] == name) return i;
    }
    return -1;
}

const std::string& PhysicsLayers::LayerToName(int layer) const {
    return ValidLayer(layer) ? names[layer] : kNoName;
}

bool PhysicsLayers::SetLayerName(int layer, std::string name) {
    if (!ValidLayer(layer)) {
        Log::Warning("physics: no layer {0} (layers are 0..31)", layer);
        return false;
    }
    // An empty name gives -1 here, so freeing a layer passes the duplicate test below.
    int existing = NameToLayer(name);
    if (existing >= 0 && existing != layer) {
        Log::Warning("physics: layer name \"{0}\" is already layer {1}", name, existing);
        return false;
    }
    names[layer] = std::move(name);
    return true;
}

int PhysicsLayers::DefineLayer(std::string_view name) {
    if (name.empty()) return -1;
    if (int existing = NameToLayer(name); existing >= 0) return existing;
    // Starts at 1 so that layer 0 is not handed out even after its name was cleared.
    for (int i = 1; i < kMaxLayers; ++i) {
        if (names[i].empty()) {
            names[i] = std::string(name);
            return i;
        }
    }
    Log::Warning("physics: cannot define layer \"{0}\": all 32 layers are named", name);
    return -1;
}

LayerMask PhysicsLayers::GetMask(std::initializer_list<std::string_view> list) const {
    LayerMask mask;
    for (std::string_view name : list) {
        int layer = NameToLayer(name);
        if (layer < 0) {
            Log::Warning("physics: no layer named \"{0}\" for a mask", name);
            continue;
        }
        mask = mask | LayerMask::Of(layer);
    }
    return mask;
}

bool PhysicsLayers::Collide(int a, int b) const {
    return ValidLayer(a) && ValidLayer(b) && (matrix[a] & (1u << b)) != 0;
}

void PhysicsLayers::SetCollision(int a, int b, bool collide) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Log::Warning("physics: no layer pair ({0}, {1}) (layers are 0..31)", a, b);
        return;
    }
    if (collide) {
        // Both rows change: for (2, 5), row 2 gets bit 5 and row 5 gets bit 2.
        matrix[a] |= 1u << b;
        matrix[b] |= 1u << a;
    } else {
        matrix[a] &= ~(1u << b);
        matrix[b] &= ~(1u << a);
    }
}

LayerMask PhysicsLayers::CollisionMask(int layer) const {
    return ValidLayer(layer) ? LayerMask{matrix[layer]} : LayerMask{};
}

}  // namespace engine
