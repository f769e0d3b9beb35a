#pragma once
// Output for headless runs and tests: mixes only when the host says time has passed, so a run
// with the same input produces the same sound, and keeps what it mixed for tests to read. While
// nothing captures, nobody can hear it: time then only moves the voices on, unmixed.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class NullAudioDevice : public AudioDevice {
public:
    /// `mixer` must outlive the device.
    explicit NullAudioDevice(Mixer& mixer);

    std::string_view Name() const override { return "null"; }
    /// Mixes (or, with capture off, skips) the frames that `seconds` cover at the mixer's rate,
    /// carrying the fraction of a frame over to the next call. Negative or non-finite times are
    /// ignored.
    void Advance(double seconds) override;

    /// Mixes `frames` frames now and returns them (interleaved stereo), valid until the next pull.
    std::span<const float> Pull(int frames);

    /// While on, every mixed frame is appended to `Captured()`. Off by default so long headless
    /// runs do not grow without bound.
    void SetCapture(bool on) { capture = on; }
    bool Capture() const { return capture; }
    const std::vector<float>& Captured() const { return captured; }
    void ClearCaptured() { captured.clear(); }
    /// Frames mixed since the device was made.
    std::int64_t FramesPulled() const { return framesPulled; }

private:
    Mixer& mixer;
    std::vector<float> buffer;
    std::vector<float> captured;
    double pendingFrames = 0.0;
    std::int64_t framesPulled = 0;
    bool capture = false;
};

}  // namespace engine
