#pragma once
// The sound card, through SDL's audio device. SDL's audio callback is the one other thread in
// the engine: it pulls frames from the mixer while holding the device lock, and the mixer takes
// the same lock whenever game code changes a voice, so both sides hold it only for a moment.

#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"

namespace engine {

class SdlAudioDevice : public AudioDevice {
public:
    /// Opens the default output as float stereo at the mixer's rate (SDL converts to whatever
    /// the hardware wants) and starts playback. Returns null, with the reason in `error`, when no
    /// device can be opened. `mixer` must outlive the device.
    static std::unique_ptr<SdlAudioDevice> Open(Mixer& mixer, std::string* error = nullptr);
    /// Stops the callback before returning; the mixer is free of the device afterwards.
    ~SdlAudioDevice() override;

    std::string_view Name() const override { return "sdl"; }
    void Advance(double) override {}
    /// The SDL audio driver in use ("pulseaudio", "alsa", "dummy", ...).
    const std::string& DriverName() const;

private:
    struct Impl;
    explicit SdlAudioDevice(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
