#pragma once
// A sound player on a scene object: one clip with loop, pitch, volume, mute and pan, played on a
// mixer voice that the source holds while it is enabled on an active object. Filter components
// on the same object (AudioLowPassFilter, AudioHighPassFilter) shape what it plays. Disabling the
// source, deactivating or destroying its object stops it and gives the voice back.

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
public:
    const AudioClipPtr& Clip() const { return clip; }
    /// Takes effect at the next Play; what is playing goes on.
    void SetClip(AudioClipPtr value) { clip = std::move(value); }
    bool Loop() const { return settings.loop; }
    void SetLoop(bool value);
    /// Speed factor, clamped to [Mixer::kMinPitch, Mixer::kMaxPitch].
    float Pitch() const { return settings.pitch; }
    void SetPitch(float value);
    /// Linear gain, clamped to [0, 1].
    float Volume() const { return settings.volume; }
    void SetVolume(float value);
    /// Muted sound keeps playing silently.
    bool Mute() const { return settings.mute; }
    void SetMute(bool value);
    /// Balance in [-1, 1].
    float PanStereo() const { return settings.pan; }
    void SetPanStereo(float value);
    /// Play the clip as soon as the source is enabled on an active object.
    bool PlayOnAwake() const { return playOnAwake; }
    void SetPlayOnAwake(bool value) { playOnAwake = value; }

    /// Starts the clip from its beginning, cutting what the source was playing. Does nothing
    /// without a clip, while disabled, or when the scene has no audio system or free voice.
    void Play();
    void Stop();
    bool IsPlaying() const;
    /// Seconds into the clip.
    double Time() const;
    /// The mixer voice held, or -1.
    int Voice() const { return voice; }

    /// Re-reads the filter components of the object; they call it when they change.
    void RefreshFilters();

    void OnEnable() override;
    void OnDisable() override;

private:
    bool TakeVoice();
    void Push();

    AudioClipPtr clip;
    VoiceSettings settings;
    AudioSystem* system = nullptr;
    int voice = -1;
    bool playOnAwake = false;
    bool warnedNoVoice = false;
};

}  // namespace engine
