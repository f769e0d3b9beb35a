#pragma once
// A set of physics layers as one bit per layer index (0..31). Queries take a mask so that a ray
// can see, say, walls and field bubbles but not bubbles that are already falling.

#include <cstdint>

namespace engine {

struct LayerMask {
    std::uint32_t bits = 0;

    static constexpr LayerMask None() { return {}; }
    static constexpr LayerMask All() { return {0xFFFFFFFFu}; }
    /// The mask of one layer; an index outside 0..31 gives the empty mask.
    static constexpr LayerMask Of(int layer) {
        return layer >= 0 && layer < 32 ? LayerMask{1u << layer} : LayerMask{};
    }

    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && (bits & (1u << layer)) != 0;
    }
    constexpr bool IsEmpty() const { return bits == 0; }
    constexpr LayerMask operator|(LayerMask o) const { return {bits | o.bits}; }
    constexpr LayerMask operator&(LayerMask o) const { return {bits & o.bits}; }
    constexpr LayerMask operator~() const { return {~bits}; }
    constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace engine
