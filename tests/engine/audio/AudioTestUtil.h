#pragma once
// Signal helpers shared by the audio tests: test clips and measurements on interleaved output.

#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"

namespace engine::testing {

inline AudioClipPtr SineClip(float hz, int frames, int rate = 48000, float amplitude = 0.5f) {
    std::vector<float> s(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
        s[static_cast<std::size_t>(i)] = amplitude * std::sin(2.0f * kPi * hz * i / rate);
    return MakeAudioClip(std::move(s), 1, rate, "sine");
}

inline AudioClipPtr ConstantClip(float value, int frames, int rate = 48000) {
    return MakeAudioClip(std::vector<float>(static_cast<std::size_t>(frames), value), 1, rate,
                         "constant");
}

/// Sample i holds i / frames, so a read position can be recovered from the output.
inline AudioClipPtr RampClip(int frames, int rate = 48000) {
    std::vector<float> s(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
        s[static_cast<std::size_t>(i)] = static_cast<float>(i) / frames;
    return MakeAudioClip(std::move(s), 1, rate, "ramp");
}

/// Root mean square of one channel of interleaved stereo frames [first, first + count).
inline double Rms(const std::vector<float>& stereo, int channel, int first, int count) {
    double sum = 0.0;
    for (int f = first; f < first + count; ++f) {
        const double v = stereo[static_cast<std::size_t>(2 * f + channel)];
        sum += v * v;
    }
    return count > 0 ? std::sqrt(sum / count) : 0.0;
}

inline double Rms(const std::vector<float>& stereo, int channel = 0) {
    return Rms(stereo, channel, 0, static_cast<int>(stereo.size() / 2));
}

/// Largest absolute sample of the whole buffer.
inline float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

}  // namespace engine::testing
