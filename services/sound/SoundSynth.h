#pragma once
// Recipes of the game's sounds, made with the engine's synthesis toolkit. Effects are short,
// soft-edged tones (sines and triangles, band-limited saws only under a low-pass): clicks, noise
// bursts and shots at the mixer's rate, purely tonal ones at half of it. The music is a gentle
// eight-bar loop at half the mixer's rate, its duller instruments made at lower rates still;
// that is plenty for soft timbres and keeps start-up synthesis short. Every recipe is
// deterministic.

#include "engine/audio/AudioClip.h"
#include "services/sound/MusicComposer.h"

namespace hexfall {

class SoundSynth {
public:
    SoundSynth() = delete;

    /// Frames per second of the crisp effects (the mixer's own rate); tonal ones use half.
    static constexpr int EFFECT_RATE = 48000;
    /// Frames per second of the music (half the mixer's rate, resampled exactly).
    static constexpr int MUSIC_RATE = 24000;
    static constexpr float MUSIC_BPM = 80.0f;
    static constexpr int MUSIC_BARS = MusicComposer::BARS;
    /// Loudest sample of the music; it plays under the effects for a whole game.
    static constexpr float MUSIC_PEAK = 0.35f;

    static constexpr int SHOT_VARIANTS = 3;
    static constexpr int POWER_SHOT_VARIANTS = 2;
    static constexpr int HIT_VARIANTS = 4;
    static constexpr int PICK_UP_VARIANTS = 2;
    static constexpr int DESTROY_VARIANTS = 3;

    /// The looping music: MUSIC_BARS bars of four beats at MUSIC_BPM, stereo.
    static engine::AudioClipPtr Music();
    /// `variant` in [0, SHOT_VARIANTS) and so on; other values wrap around.
    static engine::AudioClipPtr Shot(int variant);
    static engine::AudioClipPtr PowerShot(int variant);
    static engine::AudioClipPtr HitBubble(int variant);
    static engine::AudioClipPtr BubbleDetached();
    static engine::AudioClipPtr PickUpBall(int variant);
    static engine::AudioClipPtr DestroyBubble(int variant);
    static engine::AudioClipPtr UiButton();
    static engine::AudioClipPtr UiButton2();
    static engine::AudioClipPtr UiEnd();
    static engine::AudioClipPtr UiLaserCounterUp();
    static engine::AudioClipPtr UiNewLine();
    static engine::AudioClipPtr UiPowerUpActivate();
    static engine::AudioClipPtr UiPowerUpReady();
    static engine::AudioClipPtr UiWarning();
};

}  // namespace hexfall
