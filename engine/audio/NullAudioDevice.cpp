/*
 * Turns elapsed seconds into whole frames and either mixes them for capture or just moves the
 * voices on.
 */
#include "engine/audio/NullAudioDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/audio/Mixer.h"

namespace engine {

namespace {
// Long pauses are mixed in slices so the scratch buffer stays small.
constexpr int kSliceFrames = 4096;
}  // namespace

NullAudioDevice::NullAudioDevice(Mixer& mixer_) : mixer(mixer_) {}

void NullAudioDevice::Advance(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0) return;
    pendingFrames += seconds * mixer.SampleRate();
    auto whole = static_cast<std::int64_t>(std::floor(pendingFrames));
    // The remainder is kept so short steps are not lost: at 48000 Hz, calls of 0.00001 s add 0.48
    // frame each, and the third yields one frame and carries 0.44.
    pendingFrames -= static_cast<double>(whole);
    if (!capture) {
        mixer.Skip(static_cast<int>(std::min<std::int64_t>(whole, INT32_MAX)));
        framesPulled += whole;
        return;
    }
    // 10000 frames are pulled as 4096, 4096 and 1808.
    while (whole > 0) {
        const int slice = static_cast<int>(std::min<std::int64_t>(whole, kSliceFrames));
        Pull(slice);
        whole -= slice;
    }
}

std::span<const float> NullAudioDevice::Pull(int frames) {
    if (frames <= 0) return {};
    // Sized exactly to this pull, because the whole buffer is captured and returned below.
    buffer.resize(static_cast<std::size_t>(frames) * Mixer::kOutputChannels);
    mixer.Mix(buffer.data(), frames);
    framesPulled += frames;
    if (capture) captured.insert(captured.end(), buffer.begin(), buffer.end());
    return {buffer.data(), buffer.size()};
}

}  // namespace engine
