/*
 * Filters sound with a second-order low- or high-pass. Design turns cutoff and resonance into five
 * coefficients, Process runs them over one channel, and two delay values per channel carry the
 * past from one call to the next, so a stream can be filtered block by block. Until Design is
 * called, the starting coefficients pass samples through unchanged.
 */
#include "engine/audio/Biquad.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <iterator>

#include "engine/core/Math.h"

namespace engine {

void Biquad::Design(FilterType type, float cutoffHz, float resonance, int sampleRate) {
    const float rate = static_cast<float>(std::max(sampleRate, 1));
    // Above ~0.49 of the rate the bilinear design folds over; below 10 Hz it is inaudible anyway.
    const float cutoff =
        std::isfinite(cutoffHz) ? std::clamp(cutoffHz, 10.0f, rate * 0.49f) : rate * 0.49f;
    const float q = std::isfinite(resonance) ? std::clamp(resonance, 0.1f, 20.0f) : 0.707f;
    const float w0 = 2.0f * kPi * cutoff / rate;
    const float cosW = std::cos(w0);
    const float alpha = std::sin(w0) / (2.0f * q);
    const float a0 = 1.0f + alpha;
    if (type == FilterType::LowPass) {
        // Dividing by a0 scales the set so that a steady input leaves the low-pass at gain 1.
        b1 = (1.0f - cosW) / a0;
        b0 = b1 * 0.5f;
    } else {
        b1 = -(1.0f + cosW) / a0;
        b0 = -b1 * 0.5f;
    }
    b2 = b0;
    a1 = -2.0f * cosW / a0;
    a2 = (1.0f - alpha) / a0;
}

void Biquad::Reset() {
    std::fill(std::begin(z1), std::end(z1), 0.0f);
    std::fill(std::begin(z2), std::end(z2), 0.0f);
}

void Biquad::Process(float* samples, int count, int channel) {
    assert(channel >= 0 && channel < kMaxChannels);
    if (channel < 0 || channel >= kMaxChannels) return;
    float s1 = z1[channel];
    float s2 = z2[channel];
    for (int i = 0; i < count; ++i) {
        const float x = samples[i];
        const float y = b0 * x + s1;
        // s1 takes in the old s2, so it has to be updated first.
        s1 = b1 * x - a1 * y + s2;
        s2 = b2 * x - a2 * y;
        samples[i] = y;
    }
    // A decayed tail would otherwise linger as denormals, which are very slow on x86.
    if (std::fabs(s1) < 1e-20f) s1 = 0.0f;
    if (std::fabs(s2) < 1e-20f) s2 = 0.0f;
    z1[channel] = s1;
    z2[channel] = s2;
}

}  // namespace engine
