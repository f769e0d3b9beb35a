#pragma once
// Our own software mixer: a fixed set of voices, each playing one clip with its own loop flag,
// pitch (resampled here by linear interpolation from a fractional read position), volume, mute,
// pan and low-/high-pass filters, summed into interleaved stereo float frames at one output rate.
//
// The mixer knows nothing of SDL. An output device pulls frames with `Mix`; a device that pulls
// from another thread installs a `Lock` that every other method takes, so game code changes voices
// from the main thread while the callback reads them. `Mix` itself never locks: the device calls
// it with its lock already held. Clips are released only from the calling side, never inside `Mix`,
// so the audio callback does not free memory.

#include <array>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Biquad.h"

namespace engine {

/// Per-voice playback parameters. Values are clamped where they are applied.
struct VoiceSettings {
    bool loop = false;
    /// Playback speed factor: 2 plays an octave up in half the time. Clamped to
    /// [Mixer::kMinPitch, Mixer::kMaxPitch].
    float pitch = 1.0f;
    /// Linear gain in [0, 1].
    float volume = 1.0f;
    /// A muted voice keeps playing silently (its position still advances).
    bool mute = false;
    /// Balance in [-1, 1]: -1 is left only, 0 both sides at full gain, 1 right only.
    float pan = 0.0f;
    FilterSettings lowPass{};
    FilterSettings highPass{};

    bool operator==(const VoiceSettings&) const = default;
};

class Mixer {
public:
    static constexpr int kOutputChannels = 2;
    static constexpr int kDefaultSampleRate = 48000;
    static constexpr int kDefaultVoices = 32;
    static constexpr float kMinPitch = 0.01f;
    static constexpr float kMaxPitch = 16.0f;

    /// Mutual exclusion with a device's audio thread. Not owned by the mixer.
    class Lock {
    public:
        virtual void Acquire() = 0;
        virtual void Release() = 0;

    protected:
        ~Lock() = default;
    };

    explicit Mixer(int sampleRate = kDefaultSampleRate, int voiceCount = kDefaultVoices);
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    /// Output frames per second.
    int SampleRate() const { return sampleRate; }
    int VoiceCount() const { return static_cast<int>(voices.size()); }

    /// Starts `clip` from its beginning on `voice` with the voice's current settings; whatever the
    /// voice was playing is cut. A null clip just stops the voice.
    void Play(int voice, AudioClipPtr clip);
    void Stop(int voice);
    void StopAll();
    /// True from `Play` until a non-looping clip has run out or the voice is stopped.
    bool IsPlaying(int voice) const;
    /// The clip last given to the voice (kept after it ends, released by the next Play or Stop).
    AudioClipPtr Clip(int voice) const;
    /// Read position in seconds of clip time.
    double Time(int voice) const;

    void SetSettings(int voice, const VoiceSettings& settings);
    VoiceSettings Settings(int voice) const;

    /// Gain applied to the sum of all voices, in [0, 1].
    float MasterVolume() const;
    void SetMasterVolume(float volume);

    /// Writes `frames` interleaved stereo frames (2 × frames floats) to `out`, overwriting it, and
    /// advances every playing voice. The sum is clamped to [-1, 1].
    void Mix(float* out, int frames);
    /// Advances every playing voice by `frames` frames as `Mix` would, without producing sound:
    /// for an output nobody hears. Like `Mix` it never locks.
    void Skip(int frames);

    /// Installs (or, with null, removes) the lock shared with a device's audio thread.
    void SetLock(Lock* lock) { this->lock = lock; }

private:
    // Gain changes are ramped over this many frames so volume and mute flips do not click.
    static constexpr int kRampFrames = 128;
    static constexpr int kBlockFrames = 256;

    struct Voice {
        AudioClipPtr clip;
        VoiceSettings settings;
        double position = 0.0;  // in clip frames
        bool playing = false;
        bool gainsValid = false;  // false: the next block starts at the target gains
        float gainLeft = 0.0f;
        float gainRight = 0.0f;
        Biquad lowPass;
        Biquad highPass;
    };

    class Guard;

    bool Valid(int voice) const;
    void Render(Voice& voice, float* out, int frames);

    int sampleRate;
    std::vector<Voice> voices;
    float masterVolume = 1.0f;
    Lock* lock = nullptr;
    std::array<std::array<float, kBlockFrames>, 2> scratch{};
};

}  // namespace engine
