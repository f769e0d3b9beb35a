/*
 * Lends out mixer voices by index and advances the output device on each Render. `taken` holds one
 * flag per mixer voice, set by AcquireVoice and cleared by ReleaseVoice. The system starts on a
 * null device and, unless headless, replaces it once from Render.
 */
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
      device(std::make_unique<NullAudioDevice>(mixer)),
      taken(static_cast<std::size_t>(mixer.VoiceCount()), false),
      cardPending(!settings.headless) {}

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
    // Back to defaults, so the next holder does not inherit loop, pitch or filters.
    mixer.SetSettings(voice, {});
    taken[static_cast<std::size_t>(voice)] = false;
}

bool AudioSystem::Audible() {
    // The null device is still in place here, so asking it would give the wrong answer.
    if (cardPending) return true;
    NullAudioDevice* null = GetNullDevice();
    return !null || null->Capture();
}

int AudioSystem::FreeVoiceCount() const {
    return static_cast<int>(std::count(taken.begin(), taken.end(), false));
}

void AudioSystem::Render() {
    if (cardPending && scene.Clock().FrameCount() > 1) {
        // Cleared before opening, so a failed attempt is not repeated each frame.
        cardPending = false;
        device.reset();  // the mixer has one device at a time
        device = OpenAudioDevice(mixer, false);
    }
    device->Advance(scene.Clock().UnscaledDeltaTime());
}

}  // namespace engine
