#include "engine/core/Random.h"

#include <sstream>

namespace engine {

std::string Random::SaveState() const {
    std::ostringstream out;
    out << engine;
    return out.str();
}

bool Random::LoadState(const std::string& state) {
    std::istringstream in(state);
    std::mt19937 loaded;
    in >> loaded;
    if (in.fail()) return false;
    in >> std::ws;
    if (!in.eof()) return false;
    engine = loaded;
    return true;
}

bool Random::StateIsStuck(const std::string& state) {
    std::istringstream in(state);
    std::mt19937 loaded;
    in >> loaded;
    if (in.fail()) return false;
    // A state with any live bit gives a non-zero draw within two turns of its table.
    for (std::size_t i = 0; i < 2 * std::mt19937::state_size; ++i) {
        if (loaded() != 0) return false;
    }
    return true;
}

std::uint32_t Random::DeriveSeed(std::uint32_t seed, std::uint32_t stream) {
    // SplitMix64's finaliser: neighbouring seeds and streams land far apart.
    std::uint64_t z = (static_cast<std::uint64_t>(seed) << 32 | stream) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>(z ^ (z >> 31));
}

std::uint32_t Random::StreamSeed(std::uint32_t runSeed, RandomStream stream) {
    if (stream == RandomStream::Gameplay) return runSeed;
    return DeriveSeed(runSeed, static_cast<std::uint32_t>(stream));
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection sampling keeps every value equally likely.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t draw;
    do {
        draw = NextRaw();
    } while (draw >= limit);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(draw % span));
}

float Random::Value() {
    // 24 bits over 2^24 - 1 steps so that both 0 and 1 can come out.
    return static_cast<float>(NextRaw() >> 8) / static_cast<float>((1u << 24) - 1u);
}

float Random::Range(float minInclusive, float maxInclusive) {
    float t = Value();
    float v = minInclusive + (maxInclusive - minInclusive) * t;
    if (t >= 1.0f) return maxInclusive;
    return v;
}

}  // namespace engine
