#include "engine/core/Random.h"

#include <charconv>
#include <sstream>
#include <string_view>

namespace engine {

namespace {

constexpr std::string_view SEED_WORD = "seed ";
constexpr std::string_view DRAWS_WORD = " draws ";

template <class T>
bool ReadNumber(std::string_view& text, T& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end == text.data()) return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return true;
}

bool Skip(std::string_view& text, std::string_view word) {
    if (!text.starts_with(word)) return false;
    text.remove_prefix(word.size());
    return true;
}

/// The seed and draws of a short state, or false for any other text.
bool ReadShortState(std::string_view text, std::uint32_t& seed, std::uint64_t& draws) {
    return Skip(text, SEED_WORD) && ReadNumber(text, seed) && Skip(text, DRAWS_WORD) &&
           ReadNumber(text, draws) && text.empty() && draws <= Random::MAX_REPLAYED_DRAWS;
}

/// The generator a saved state describes, or false when the text is not one.
bool Load(const std::string& state, std::mt19937& out, std::uint32_t& seed, std::uint64_t& draws,
          bool& drawsKnown) {
    if (state.starts_with(SEED_WORD)) {
        if (!ReadShortState(state, seed, draws)) return false;
        out.seed(seed);
        out.discard(draws);
        drawsKnown = true;
        return true;
    }
    std::istringstream in(state);
    in >> out;
    if (in.fail()) return false;
    in >> std::ws;
    if (!in.eof()) return false;
    drawsKnown = false;
    return true;
}

}  // namespace

std::string Random::SaveState() const {
    if (drawsKnown && draws <= MAX_REPLAYED_DRAWS)
        return std::string(SEED_WORD) + std::to_string(seed) + std::string(DRAWS_WORD) +
               std::to_string(draws);
    std::ostringstream out;
    out << engine;
    return out.str();
}

bool Random::LoadState(const std::string& state) {
    std::mt19937 loaded;
    std::uint32_t loadedSeed = 0;
    std::uint64_t loadedDraws = 0;
    bool known = false;
    if (!Load(state, loaded, loadedSeed, loadedDraws, known)) return false;
    engine = loaded;
    seed = loadedSeed;
    draws = loadedDraws;
    drawsKnown = known;
    return true;
}

bool Random::StateIsStuck(const std::string& state) {
    std::mt19937 loaded;
    std::uint32_t seed = 0;
    std::uint64_t draws = 0;
    bool known = false;
    if (!Load(state, loaded, seed, draws, known)) return false;
    // Seeding never gives an all-zero table; a whole table with any live bit gives a non-zero
    // draw within two turns of it.
    if (known) return false;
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
    // An empty range returns without consuming a draw.
    if (maxExclusive <= minInclusive) return minInclusive;
    // The subtraction is done in 64 bits because the distance between two ints can exceed the int
    // range.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection sampling keeps every value equally likely.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t draw;
    // With a span of 10 the limit is 4294967290, and the six raw values from there up are redrawn,
    // so one call may consume several draws.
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
    // Rounding in the sum above can miss the upper bound slightly, so a full draw returns it
    // exactly.
    if (t >= 1.0f) return maxInclusive;
    return v;
}

}  // namespace engine
