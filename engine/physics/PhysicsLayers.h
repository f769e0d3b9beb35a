#pragma once
// The named physics layers of a world and its collision matrix: which pairs of layers make
// contacts (solid or trigger). Layer 0 is "Default"; the application names the others. Every
// pair collides until told otherwise.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/physics/LayerMask.h"

namespace engine {

class PhysicsLayers {
public:
    static constexpr int kMaxLayers = 32;

    PhysicsLayers();

    /// Index of a named layer, or -1 when no layer has that name.
    int NameToLayer(std::string_view name) const;
    /// Name of a layer; empty for an unnamed or out-of-range index.
    const std::string& LayerToName(int layer) const;
    /// Names a layer; an empty name frees it. False (with a log line) for a bad index or a name
    /// already used by another layer.
    bool SetLayerName(int layer, std::string name);
    /// Index of `name`, naming the first free layer after it when it is new; -1 when all 32
    /// layers are taken.
    int DefineLayer(std::string_view name);

    /// Mask of the named layers; unknown names are left out (and logged).
    LayerMask GetMask(std::initializer_list<std::string_view> names) const;

    bool Collide(int a, int b) const;
    /// Symmetric: (a, b) and (b, a) change together.
    void SetCollision(int a, int b, bool collide);
    /// Layers that `layer` makes contacts with.
    LayerMask CollisionMask(int layer) const;

private:
    std::array<std::string, kMaxLayers> names;
    std::array<std::uint32_t, kMaxLayers> matrix;
};

}  // namespace engine
