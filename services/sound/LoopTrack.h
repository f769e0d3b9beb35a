#pragma once
// A stereo loop being assembled from ready-made mono notes. Music repeats the same notes many
// times, so each note is synthesized once and copied ("stamped") wherever it sounds, which keeps
// start-up synthesis short. Whatever sounds past the loop's end
// continues at its start, so the loop point has no seam.

#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace hexfall {

class LoopTrack {
public:
    /// `seconds` is the loop length; both arguments must be positive.
    LoopTrack(int sampleRate, float seconds);

    int SampleRate() const { return sampleRate; }
    int Frames() const { return frames; }

    /// Adds `note` (mono samples at this track's rate) starting `atSeconds` into the loop, scaled
    /// by `gain` and placed by `pan` in [-1, 1] (-1 left only, 0 both sides at full gain).
    void Stamp(std::span<const float> note, float atSeconds, float gain, float pan = 0.0f);
    /// `samples` at `fromRate` linearly interpolated up to `toRate` (both positive), so dull
    /// instruments can be synthesized at a fraction of the cost. Covers the same span; with a
    /// whole-number ratio it ends exactly on the last sample.
    static std::vector<float> Upsample(std::span<const float> samples, int fromRate, int toRate);
    /// Scales so the loudest sample reaches `peak` (silence stays silence).
    void Normalize(float peak);
    /// Interleaved stereo samples.
    const std::vector<float>& Samples() const { return samples; }
    engine::AudioClipPtr Build(std::string name) const;

private:
    int sampleRate;
    int frames;
    std::vector<float> samples;
};

}  // namespace hexfall
