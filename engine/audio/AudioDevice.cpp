/*
 * Chooses the sound output: unless the run is headless, the device compiled in for the platform is
 * tried first.
 */
#include "engine/audio/AudioDevice.h"

#include <string>

#include "engine/audio/NullAudioDevice.h"
#if defined(__EMSCRIPTEN__)
#include "engine/audio/WebAudioDevice.h"
#else
#include "engine/audio/SdlAudioDevice.h"
#endif
#include "engine/log/Log.h"

namespace engine {

std::unique_ptr<AudioDevice> OpenAudioDevice(Mixer& mixer, bool headless) {
    if (!headless) {
        std::string error;
#if defined(__EMSCRIPTEN__)
        if (auto device = WebAudioDevice::Open(mixer, &error)) return device;
#else
        if (auto device = SdlAudioDevice::Open(mixer, &error)) return device;
#endif
        Log::Warning("no sound output found, playing without sound ({0})", error);
    }
    // Headless runs and failed opens both end here, so the caller gets a device to advance either
    // way.
    return std::make_unique<NullAudioDevice>(mixer);
}

}  // namespace engine
