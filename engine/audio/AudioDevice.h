#pragma once
// Where mixed sound goes. A device pulls frames from one `Mixer`, which must outlive it: the SDL
// device from SDL's audio thread, the null device from the host's own frame loop.

#include <memory>
#include <string_view>

namespace engine {

class Mixer;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    /// "sdl" or "null".
    virtual std::string_view Name() const = 0;
    /// Called once per frame with the real (unscaled) time elapsed. Headless devices mix that many
    /// frames here; a device with its own clock ignores it.
    virtual void Advance(double seconds) = 0;
};

/// The output for a run: the null device when `headless`, otherwise the SDL device, falling back
/// to the null device (with a log line saying why) when no sound card can be opened.
std::unique_ptr<AudioDevice> OpenAudioDevice(Mixer& mixer, bool headless);

}  // namespace engine
