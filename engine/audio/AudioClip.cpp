/*
 * Takes over a sample vector, checks its format once and trims it to whole frames.
 */
#include "engine/audio/AudioClip.h"

#include <cassert>

namespace engine {

AudioClip::AudioClip(std::vector<float> interleaved, int channels_, int sampleRate_,
                     std::string name_)
    : samples(std::move(interleaved)), name(std::move(name_)) {
    assert((channels_ == 1 || channels_ == 2) && sampleRate_ > 0);
    // Covers builds where assert is compiled out; the member defaults stay, so Frames still
    // divides by 1.
    if ((channels_ != 1 && channels_ != 2) || sampleRate_ <= 0) {
        samples.clear();
        return;
    }
    channels = channels_;
    sampleRate = sampleRate_;
    // Five stereo samples become 5 - 5 % 2 = 4, which is two frames.
    samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(channels));
}

AudioClipPtr MakeAudioClip(std::vector<float> interleaved, int channels, int sampleRate,
                           std::string name) {
    return std::make_shared<const AudioClip>(std::move(interleaved), channels, sampleRate,
                                             std::move(name));
}

}  // namespace engine
