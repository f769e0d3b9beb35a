/*
 * Picks the output that pulls from the mixer; a failed SDL open falls through to the null device,
 * so callers get a device either way.
 */
#include "engine/audio/AudioDevice.h"

#include <string>

#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/log/Log.h"

namespace engine {

std::unique_ptr<AudioDevice> OpenAudioDevice(Mixer& mixer, bool headless) {
    if (!headless) {
        std::string error;
        if (auto device = SdlAudioDevice::Open(mixer, &error)) return device;
        Log::Warning("no sound output found, playing without sound ({0})", error);
    }
    return std::make_unique<NullAudioDevice>(mixer);
}

}  // namespace engine
