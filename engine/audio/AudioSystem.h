#pragma once
// The scene's sound: owns the mixer and the output device, hands mixer voices to audio sources,
// and (headless) feeds the null device the frame's real time so sound advances with the run.
// In a window the sound card is opened at the second frame, so the first frame never waits for
// it (a missing card can take a tenth of a second to give up); until then the null device moves
// the voices on unheard.

#include <memory>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/core/SceneSystem.h"

namespace engine {

class AudioDevice;
class NullAudioDevice;
class Scene;

struct AudioSystemSettings {
    int sampleRate = Mixer::kDefaultSampleRate;
    int voices = Mixer::kDefaultVoices;
    /// True: the null device, mixed as frames pass. False: the sound card, or the null device
    /// when none can be opened.
    bool headless = true;
};

class AudioSystem : public SceneSystem {
public:
    explicit AudioSystem(Scene& scene, AudioSystemSettings settings = {});
    ~AudioSystem() override;

    Mixer& GetMixer() { return mixer; }
    AudioDevice& Device() { return *device; }
    /// The null device when that is the output (headless or no sound card), else null.
    NullAudioDevice* GetNullDevice();

    /// A free voice for a source, or -1 when all are taken.
    int AcquireVoice();
    /// Stops the voice and makes it free again.
    void ReleaseVoice(int voice);
    int FreeVoiceCount() const;
    /// Whether what is mixed can reach anyone: a sound card (or one about to open) or a null
    /// device that captures. Work that only makes sound to hear may wait while it is false.
    bool Audible();

    /// Loudness of everything, in [0, 1].
    float MasterVolume() const { return mixer.MasterVolume(); }
    void SetMasterVolume(float volume) { mixer.SetMasterVolume(volume); }

    void Render() override;

private:
    Scene& scene;
    Mixer mixer;  // declared before the device, which must die first
    std::unique_ptr<AudioDevice> device;
    std::vector<bool> taken;
    bool cardPending = false;
};

}  // namespace engine
