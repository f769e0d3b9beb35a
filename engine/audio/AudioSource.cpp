/*
 * Keeps the settings of a source locally and mirrors them to a mixer voice while one is held.
 * Setters store a value and call Push, which sends the whole struct, or does nothing when voice is
 * -1; the value then waits for a later Push. A voice is held only after system has been found,
 * which is why the playback calls test voice alone before using system.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioFilter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"

namespace engine {

void AudioSource::SetLoop(bool value) {
    settings.loop = value;
    Push();
}

void AudioSource::SetPitch(float value) {
    // NaN would pass through clamp unchanged, so non-finite input is dropped and the old pitch
    // stays.
    if (!std::isfinite(value)) return;
    settings.pitch = std::clamp(value, Mixer::kMinPitch, Mixer::kMaxPitch);
    Push();
}

void AudioSource::SetVolume(float value) {
    if (!std::isfinite(value)) return;
    settings.volume = std::clamp(value, 0.0f, 1.0f);
    Push();
}

void AudioSource::SetMute(bool value) {
    settings.mute = value;
    Push();
}

void AudioSource::SetPanStereo(float value) {
    if (!std::isfinite(value)) return;
    settings.pan = std::clamp(value, -1.0f, 1.0f);
    Push();
}

void AudioSource::Play() {
    // TakeVoice is tested last so that a source without a clip claims nothing. It also retries
    // here when OnEnable found no free voice.
    if (!clip || !IsActiveAndEnabled() || !TakeVoice()) return;
    Push();
    system->GetMixer().Play(voice, clip);
}

void AudioSource::Stop() {
    if (voice >= 0) system->GetMixer().Stop(voice);
}

bool AudioSource::IsPlaying() const {
    return voice >= 0 && system->GetMixer().IsPlaying(voice);
}

double AudioSource::Time() const {
    return voice >= 0 ? system->GetMixer().Time(voice) : 0.0;
}

void AudioSource::RefreshFilters() {
    // Rebuilt from defaults, so a filter that is no longer applied leaves nothing behind.
    settings.lowPass = {};
    settings.highPass = {};
    bool haveLow = false;
    bool haveHigh = false;
    // The first applied filter of each kind counts, in component order.
    for (AudioFilter* filter : GetGameObject().GetComponents<AudioFilter>()) {
        if (!filter->Applied()) continue;
        bool& have = filter->Type() == FilterType::LowPass ? haveLow : haveHigh;
        if (have) continue;
        have = true;
        (filter->Type() == FilterType::LowPass ? settings.lowPass : settings.highPass) =
            filter->Settings();
    }
    Push();
}

void AudioSource::OnEnable() {
    TakeVoice();
    RefreshFilters();
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    if (voice >= 0) system->ReleaseVoice(voice);
    // The index must be forgotten, since the system may hand it to another source next.
    voice = -1;
}

bool AudioSource::TakeVoice() {
    if (voice >= 0) return true;
    if (!system) system = GetScene().GetSystem<AudioSystem>();
    if (system) voice = system->AcquireVoice();
    if (voice < 0 && !warnedNoVoice) {
        // Set once and not cleared here, so repeated Play calls on a voiceless source log a single
        // warning.
        warnedNoVoice = true;
        Log::Warning("audio source on \"{0}\" is silent: {1}", GetGameObject().Name(),
                     system ? "no free voice" : "the scene has no audio system");
    }
    return voice >= 0;
}

void AudioSource::Push() {
    if (voice >= 0) system->GetMixer().SetSettings(voice, settings);
}

}  // namespace engine
