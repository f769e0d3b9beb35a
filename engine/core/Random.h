#pragma once
// The one seeded random generator of a run. Draws are computed from the raw 32-bit output of
// a Mersenne Twister by our own code, so a seed gives the same game on every standard library.

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(std::uint32_t seed = 5489u) : engine(seed) {}

    void Seed(std::uint32_t seed) { engine.seed(seed); }
    /// Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    /// Real in [minInclusive, maxInclusive], both ends reachable.
    float Range(float minInclusive, float maxInclusive);
    /// Real in [0, 1], both ends reachable.
    float Value();
    std::uint32_t NextRaw() { return static_cast<std::uint32_t>(engine()); }

private:
    std::mt19937 engine;
};

}  // namespace engine
