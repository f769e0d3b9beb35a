#pragma once
// Sound sources for the clip builder. The phase runs on from sample to sample, so the frequency
// may change every sample (sweeps, vibrato) without clicks; square and saw are band-limited at
// their jumps (polyBLEP) so high notes do not alias harshly. Noise is sample-and-hold: a new
// random value every period, which gives the classic pitched rumble at low rates and hiss at high.

#include <cstdint>

#include "engine/core/Random.h"

namespace engine::synth {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

class Oscillator {
public:
    /// `seed` fixes the noise sequence, so generated sounds are the same on every run.
    explicit Oscillator(Waveform wave, std::uint32_t seed = 1);

    /// Fraction of the period a square wave stays high, clamped to [0.05, 0.95].
    void SetDuty(float duty);
    /// Next sample in [-1, 1] at frequency `hz` for a stream of `sampleRate` samples a second.
    float Next(float hz, int sampleRate);

private:
    Waveform wave;
    double phase = 0.0;
    float duty = 0.5f;
    float held = 0.0f;
    Random random;
};

}  // namespace engine::synth
