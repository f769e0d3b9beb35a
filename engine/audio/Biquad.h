#pragma once
// Second-order IIR filter (the usual low-/high-pass biquads), run in transposed direct form II
// on up to two channels. Pure arithmetic so the mixer and the clip builder share it and tests can
// measure it without a device.

namespace engine {

enum class FilterType { LowPass, HighPass };

/// What a source asks of one of its filters. The cutoff is clamped to a range the sample rate
/// can represent; `resonance` is the filter's Q (0.707 is flat, larger values ring).
struct FilterSettings {
    bool enabled = false;
    float cutoffHz = 5000.0f;
    float resonance = 1.0f;

    bool operator==(const FilterSettings&) const = default;
};

class Biquad {
public:
    static constexpr int kMaxChannels = 2;

    /// Computes coefficients; keeps the running state so a moving cutoff does not click.
    void Design(FilterType type, float cutoffHz, float resonance, int sampleRate);
    /// Forgets the past input (a new sound starts from rest).
    void Reset();
    /// Filters `count` samples of one channel in place; `channel` < kMaxChannels.
    void Process(float* samples, int count, int channel);

private:
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float z1[kMaxChannels] = {};
    float z2[kMaxChannels] = {};
};

}  // namespace engine
