#pragma once
// A seeded random generator. Draws are computed from the raw 32-bit output of
// a Mersenne Twister by our own code, so a seed gives the same game on every standard library.

#include <cstdint>
#include <random>
#include <string>

namespace engine {

/// The named streams of a run's draws. Gameplay (the game's rules) draws from the run's seed
/// itself; each other stream from a seed derived from it, so a cosmetic change or the bot never
/// changes the game. The numbers are part of every kept run and replay: never renumber them.
enum class RandomStream : std::uint32_t {
    Gameplay = 0,
    Effects = 1,
    Bot = 2,
    BotPilot = 3,
};

class Random {
public:
    explicit Random(std::uint32_t seed = 5489u) : engine(seed), seed(seed) {}

    void Seed(std::uint32_t newSeed) {
        engine.seed(newSeed);
        seed = newSeed;
        draws = 0;
        drawsKnown = true;
    }
    /// Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    /// Real in [minInclusive, maxInclusive], both ends reachable.
    float Range(float minInclusive, float maxInclusive);
    /// Real in [0, 1], both ends reachable.
    float Value();
    std::uint32_t NextRaw() {
        ++draws;
        return static_cast<std::uint32_t>(engine());
    }
    /// The generator's state as text, so a kept run draws on exactly where it stopped: its seed
    /// and the draws made since ("seed 5 draws 1234") while those are few enough to be replayed
    /// at once, else the generator's whole table.
    std::string SaveState() const;
    /// False, leaving the generator as it was, when `state` is not a saved state.
    bool LoadState(const std::string& state);
    /// The most draws a short state replays; a state past it is kept whole.
    static constexpr std::uint64_t MAX_REPLAYED_DRAWS = 10'000'000;
    /// Whether `state` loads into a generator stuck at zero (an all-zero state, which no
    /// generator ever reaches): every draw would be the same, and waits for another value
    /// would never end.
    static bool StateIsStuck(const std::string& state);
    /// The seed of another stream of the run `seed` seeds (effects, a bot, one turn of it),
    /// whose draws share nothing with the run's own.
    static std::uint32_t DeriveSeed(std::uint32_t seed, std::uint32_t stream);
    /// The seed of one of the run's named streams: the run's seed for Gameplay.
    static std::uint32_t StreamSeed(std::uint32_t runSeed, RandomStream stream);

private:
    std::mt19937 engine;
    std::uint32_t seed;
    /// Draws since `seed`, known unless a whole table was loaded.
    std::uint64_t draws = 0;
    bool drawsKnown = true;
};

}  // namespace engine
