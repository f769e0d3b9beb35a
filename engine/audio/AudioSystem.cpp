#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cassert>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Scene.h"

namespace engine {

AudioSystem::AudioSystem(Scene& scene_, AudioSystemSettings settings)
    : scene(scene_),
      mixer(settings.sampleRate, settings.voices),
      device(OpenAudioDevice(mixer, settings.headless)),
      taken(static_cast<std::size_t>(mixer.VoiceCount()), false) {}

AudioSystem::~AudioSystem() = default;

NullAudioDevice* AudioSystem::GetNullDevice() {
    return dynamic_cast<NullAudioDevice*>(device.get());
}

int AudioSystem::AcquireVoice() {
    auto it = std::find(taken.begin(), taken.end(), false);
    if (it == taken.end()) return -1;
    *it = true;
    return static_cast<int>(it - taken.begin());
}

void AudioSystem::ReleaseVoice(int voice) {
    assert(voice >= 0 && voice < mixer.VoiceCount());
    if (voice < 0 || voice >= mixer.VoiceCount()) return;
    mixer.Stop(voice);
    mixer.SetSettings(voice, {});
    taken[static_cast<std::size_t>(voice)] = false;
}

int AudioSystem::FreeVoiceCount() const {
    return static_cast<int>(std::count(taken.begin(), taken.end(), false));
}

void AudioSystem::Render() {
    device->Advance(scene.Clock().UnscaledDeltaTime());
}

}  // namespace engine
