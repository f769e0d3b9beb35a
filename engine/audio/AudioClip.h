#pragma once
// Immutable PCM sound: interleaved float samples in [-1, 1], one or two channels, at its own
// sample rate. Clips are shared between the sources that play them and the slots that hold them,
// so they travel as `AudioClipPtr`; a clip never changes once made, which lets the mixer read it
// from the audio callback without a lock.

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    /// `interleaved` holds `channels` samples per frame (1 = mono, 2 = stereo, L then R); a
    /// trailing partial frame is dropped. Channel counts other than 1 or 2, or a rate below 1,
    /// are programmer errors: they assert in debug and make an empty mono clip.
    AudioClip(std::vector<float> interleaved, int channels, int sampleRate, std::string name = {});

    const std::string& Name() const { return name; }
    int Channels() const { return channels; }
    /// Frames per second of the stored samples.
    int SampleRate() const { return sampleRate; }
    /// Number of frames (a frame is one sample per channel).
    int Frames() const { return static_cast<int>(samples.size()) / channels; }
    /// Duration in seconds at the clip's own rate (pitch 1).
    double Length() const { return static_cast<double>(Frames()) / sampleRate; }
    const std::vector<float>& Samples() const { return samples; }
    /// Sample of `channel` at `frame`; both must be in range.
    float Sample(int frame, int channel = 0) const { return samples[frame * channels + channel]; }

private:
    std::vector<float> samples;
    int channels = 1;
    int sampleRate = 48000;
    std::string name;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

/// Shorthand for a shared clip made from samples.
AudioClipPtr MakeAudioClip(std::vector<float> interleaved, int channels, int sampleRate,
                           std::string name = {});

}  // namespace engine
