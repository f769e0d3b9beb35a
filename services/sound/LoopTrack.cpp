/*
 * Notes are mixed by addition into one interleaved stereo buffer that is treated as a ring, so a
 * tail running past the end lands at the start. Stamps are summed without limiting, which is why
 * Normalize belongs after the last Stamp and before Build. Upsample keeps no state and only
 * prepares notes made at a lower rate.
 */
#include "services/sound/LoopTrack.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace hexfall {

// The members initialize in declaration order, each using the one before. At least one frame is
// kept, so the modulo in Stamp never divides by zero. A rate of 1000 and 0.5 seconds give 500
// frames and 1000 floats.
LoopTrack::LoopTrack(int sampleRate_, float seconds)
    : sampleRate(std::max(sampleRate_, 1)),
      frames(std::max(1, static_cast<int>(std::lround(std::max(seconds, 0.0f) * sampleRate)))),
      samples(static_cast<std::size_t>(frames) * 2, 0.0f) {
    assert(sampleRate_ > 0 && seconds > 0.0f);
}

void LoopTrack::Stamp(std::span<const float> note, float atSeconds, float gain, float pan) {
    if (note.empty()) return;
    // A single NaN added to the buffer would stay in every later sum.
    if (!std::isfinite(atSeconds) || !std::isfinite(gain) || !std::isfinite(pan)) return;
    pan = std::clamp(pan, -1.0f, 1.0f);
    // Panning only lowers the far side: at pan 0.3 the left gets 0.7 of the gain and the right all
    // of it.
    const float left = gain * std::min(1.0f, 1.0f - pan);
    const float right = gain * std::min(1.0f, 1.0f + pan);
    const long long start = std::llround(static_cast<double>(atSeconds) * sampleRate);
    // The remainder of a negative start is negative, hence the added length: with 100 frames, -5
    // becomes 95 and 250 becomes 50.
    int frame = static_cast<int>(((start % frames) + frames) % frames);
    const std::span<const float> mono = note;
    // Added in contiguous runs, wrapping at the loop's end.
    std::size_t done = 0;
    // A note may be longer than the loop. With 100 frames, a start at 90 and 250 samples, the runs
    // are 10, 100, 100 and 40.
    while (done < mono.size()) {
        const std::size_t run =
            std::min(mono.size() - done, static_cast<std::size_t>(frames - frame));
        float* out = &samples[static_cast<std::size_t>(2 * frame)];
        const float* in = mono.data() + done;
        for (std::size_t i = 0; i < run; ++i) {
            out[2 * i] += in[i] * left;
            out[2 * i + 1] += in[i] * right;
        }
        done += run;
        frame = 0;
    }
}

std::vector<float> LoopTrack::Upsample(std::span<const float> note, int fromRate, int toRate) {
    if (note.empty() || fromRate <= 0 || toRate <= 0) return {};
    if (fromRate == toRate) return {note.begin(), note.end()};
    // Linear interpolation between the samples, up to the last one.
    const std::size_t last = note.size() - 1;
    std::vector<float> out;
    if (toRate % fromRate == 0) {
        const int factor = toRate / fromRate;
        // Three samples at factor 2 give 2 * 2 + 1 = 5 values: each sample, with a midpoint
        // between neighbours.
        out.resize(last * static_cast<std::size_t>(factor) + 1);
        float* write = out.data();
        for (std::size_t i = 0; i < last; ++i) {
            const float slope = (note[i + 1] - note[i]) / static_cast<float>(factor);
            for (int k = 0; k < factor; ++k) *write++ = note[i] + slope * static_cast<float>(k);
        }
        *write = note[last];
        return out;
    }
    const double step = static_cast<double>(fromRate) / toRate;
    // The count is rounded down, so no position passes the last sample. Four samples from rate 2
    // to rate 3 give 4.5, cut to 4, plus 1: five values, the last near position 2.67.
    out.resize(static_cast<std::size_t>(static_cast<double>(last) / step) + 1);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double position = static_cast<double>(i) * step;
        const auto index = std::min(static_cast<std::size_t>(position), last);
        const auto next = std::min(index + 1, last);
        const auto fraction = static_cast<float>(position - static_cast<double>(index));
        out[i] = note[index] + (note[next] - note[index]) * fraction;
    }
    return out;
}

void LoopTrack::Normalize(float peak) {
    float loudest = 0.0f;
    // Both channels share one maximum and one scale, which preserves the stereo balance. A loudest
    // value of 1.6 with a peak of 0.8 halves everything.
    for (float s : samples) loudest = std::max(loudest, std::fabs(s));
    if (loudest <= 0.0f || !std::isfinite(peak)) return;
    const float scale = peak / loudest;
    for (float& s : samples) s *= scale;
}

engine::AudioClipPtr LoopTrack::Build(std::string name) const {
    return engine::MakeAudioClip(samples, 2, sampleRate, std::move(name));
}

}  // namespace hexfall
