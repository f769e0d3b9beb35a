#include "services/sound/SoundSynth.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/audio/ClipBuilder.h"
#include "services/sound/MusicComposer.h"
#include "services/sound/SynthTone.h"

namespace hexfall {

namespace {

using engine::synth::ClipBuilder;
using engine::synth::Envelope;
using engine::synth::NoteHz;
using engine::synth::Tone;
using engine::synth::Waveform;

int Wrap(int variant, int count) {
    return ((variant % count) + count) % count;
}

// Envelopes shared by several recipes: {attack, decay, sustain, release} in seconds.
constexpr Envelope PLUCK{0.002f, 0.06f, 0.25f, 0.05f};
constexpr Envelope CLICK{0.001f, 0.015f, 0.0f, 0.01f};
constexpr Envelope BELL{0.003f, 0.18f, 0.0f, 0.12f};

ClipBuilder Effect() {
    return ClipBuilder(SoundSynth::EFFECT_RATE, 1);
}

// Tonal effects with nothing above a few kHz are made at half the rate; only clicks, noise
// bursts and the shots' zaps need the full rate.
ClipBuilder SoftEffect() {
    return ClipBuilder(SoundSynth::EFFECT_RATE / 2, 1);
}

}  // namespace

engine::AudioClipPtr SoundSynth::Music() {
    return MusicComposer::ComposeAll();
}

// ---- effects -----------------------------------------------------------------------------

engine::AudioClipPtr SoundSynth::Shot(int variant) {
    constexpr std::array<float, SHOT_VARIANTS> PITCH{1.0f, 1.12f, 0.9f};
    const float p = PITCH[static_cast<std::size_t>(Wrap(variant, SHOT_VARIANTS))];
    ClipBuilder b = Effect();
    // A short downward "pew" over a soft body, with a tick of noise for the attack.
    b.Add(MakeTone(Waveform::Sine, 1400.0f * p, 520.0f * p, 0.045f, 0.6f, PLUCK));
    b.Add(MakeTone(Waveform::Triangle, 700.0f * p, 260.0f * p, 0.04f, 0.25f, PLUCK));
    b.Add(MakeTone(Waveform::Noise, 9000.0f, 9000.0f, 0.004f, 0.12f, CLICK, 11u + variant));
    b.HighPass(180.0f).LowPass(7000.0f).Normalize(0.55f);
    return b.Build(fmt::format("shot {0}", Wrap(variant, SHOT_VARIANTS)));
}

engine::AudioClipPtr SoundSynth::PowerShot(int variant) {
    constexpr std::array<float, POWER_SHOT_VARIANTS> PITCH{1.0f, 0.89f};
    const float p = PITCH[static_cast<std::size_t>(Wrap(variant, POWER_SHOT_VARIANTS))];
    ClipBuilder b = Effect();
    // A deeper, fuller shot: a filtered saw dive under a bright zap, with a short slap echo.
    b.Add(
        MakeTone(Waveform::Saw, 320.0f * p, 95.0f * p, 0.10f, 0.35f, {0.002f, 0.08f, 0.4f, 0.06f}));
    b.Add(MakeTone(Waveform::Sine, 1800.0f * p, 420.0f * p, 0.07f, 0.5f, PLUCK));
    b.Add(MakeTone(Waveform::Noise, 6000.0f, 6000.0f, 0.03f, 0.12f, {0.001f, 0.03f, 0.0f, 0.02f},
                   21u + variant));
    b.LowPass(3200.0f).Echo(0.055f, 0.3f, 2).HighPass(60.0f).Normalize(0.7f);
    return b.Build(fmt::format("power shot {0}", Wrap(variant, POWER_SHOT_VARIANTS)));
}

engine::AudioClipPtr SoundSynth::HitBubble(int variant) {
    // Pentatonic steps, so several hits in a row make a little tune rather than a clash.
    constexpr std::array<float, HIT_VARIANTS> BASE{523.3f, 587.3f, 659.3f, 784.0f};
    const float f = BASE[static_cast<std::size_t>(Wrap(variant, HIT_VARIANTS))];
    ClipBuilder b = SoftEffect();
    // A water-drop "bloop": a sine gliding upward, with a fifth above it.
    b.Add(MakeTone(Waveform::Sine, f, f * 2.1f, 0.05f, 0.6f, {0.002f, 0.05f, 0.2f, 0.05f}));
    b.Add(MakeTone(Waveform::Triangle, f * 1.5f, f * 2.6f, 0.03f, 0.15f, PLUCK));
    b.Normalize(0.5f);
    return b.Build(fmt::format("hit bubble {0}", Wrap(variant, HIT_VARIANTS)));
}

engine::AudioClipPtr SoundSynth::BubbleDetached() {
    ClipBuilder b = SoftEffect();
    // A cascade of bloops falling away, over a soft whoosh.
    constexpr std::array<float, 5> STEPS{880.0f, 784.0f, 659.3f, 587.3f, 523.3f};
    for (std::size_t i = 0; i < STEPS.size(); ++i) {
        const float f = STEPS[i];
        b.Add(MakeTone(Waveform::Sine, f * 1.4f, f, 0.04f, 0.5f - 0.06f * i, PLUCK),
              0.045f * static_cast<float>(i));
    }
    b.Add(
        MakeTone(Waveform::Noise, 3000.0f, 800.0f, 0.15f, 0.08f, {0.06f, 0.1f, 0.6f, 0.15f}, 31u));
    b.LowPass(5000.0f).Normalize(0.6f);
    return b.Build("bubble detached");
}

engine::AudioClipPtr SoundSynth::PickUpBall(int variant) {
    constexpr std::array<float, PICK_UP_VARIANTS> BASE{1318.5f, 1568.0f};
    const float f = BASE[static_cast<std::size_t>(Wrap(variant, PICK_UP_VARIANTS))];
    ClipBuilder b = SoftEffect();
    // A small bell: the fundamental and a quieter fifth above the octave.
    b.Add(MakeTone(Waveform::Sine, f, f, 0.12f, 0.5f, BELL));
    b.Add(MakeTone(Waveform::Sine, f * 1.5f, f * 1.5f, 0.08f, 0.15f, BELL));
    b.Normalize(0.5f);
    return b.Build(fmt::format("pick up ball {0}", Wrap(variant, PICK_UP_VARIANTS)));
}

engine::AudioClipPtr SoundSynth::DestroyBubble(int variant) {
    constexpr std::array<float, DESTROY_VARIANTS> BASE{900.0f, 1050.0f, 780.0f};
    const int v = Wrap(variant, DESTROY_VARIANTS);
    const float f = BASE[static_cast<std::size_t>(v)];
    ClipBuilder b = Effect();
    // A pop: a burst of bright noise and a quick downward blip.
    b.Add(MakeTone(Waveform::Noise, 12000.0f, 12000.0f, 0.012f, 0.3f, {0.001f, 0.015f, 0.0f, 0.01f},
                   41u + v));
    b.Add(MakeTone(Waveform::Sine, f, f * 0.4f, 0.035f, 0.5f, PLUCK));
    b.HighPass(300.0f).LowPass(8000.0f).Normalize(0.5f);
    return b.Build(fmt::format("destroy bubble {0}", v));
}

engine::AudioClipPtr SoundSynth::UiButton() {
    ClipBuilder b = Effect();
    // A soft "tock".
    b.Add(MakeTone(Waveform::Sine, 900.0f, 640.0f, 0.025f, 0.6f, {0.001f, 0.02f, 0.1f, 0.02f}));
    b.Add(MakeTone(Waveform::Triangle, 1800.0f, 1800.0f, 0.006f, 0.12f, CLICK));
    b.Normalize(0.5f);
    return b.Build("ui button");
}

engine::AudioClipPtr SoundSynth::UiButton2() {
    ClipBuilder b = SoftEffect();
    // Two quick rising notes, a fifth apart.
    b.Add(MakeTone(Waveform::Sine, 660.0f, 660.0f, 0.03f, 0.5f, PLUCK));
    b.Add(MakeTone(Waveform::Sine, 990.0f, 990.0f, 0.04f, 0.5f, PLUCK), 0.045f);
    b.Normalize(0.5f);
    return b.Build("ui button 2");
}

engine::AudioClipPtr SoundSynth::UiEnd() {
    ClipBuilder b = SoftEffect();
    // A falling motif that settles on the home note: G E C, then the low C held.
    constexpr std::array<int, 4> NOTES{79, 76, 72, 60};
    for (std::size_t i = 0; i < NOTES.size(); ++i) {
        const float f = NoteHz(static_cast<float>(NOTES[i]));
        const bool last = i + 1 == NOTES.size();
        const float held = last ? 0.5f : 0.14f;
        const float at = 0.17f * static_cast<float>(i);
        b.Add(MakeTone(Waveform::Triangle, f, f, held, 0.35f, {0.005f, 0.1f, 0.6f, 0.25f}), at);
        b.Add(
            MakeTone(Waveform::Sine, f * 2.0f, f * 2.0f, held, 0.12f, {0.005f, 0.1f, 0.4f, 0.25f}),
            at);
    }
    b.LowPass(4000.0f).Echo(0.18f, 0.3f, 2).Normalize(0.65f);
    return b.Build("ui end");
}

engine::AudioClipPtr SoundSynth::UiLaserCounterUp() {
    ClipBuilder b = SoftEffect();
    // A tiny rising blip; it plays many times in a row.
    b.Add(MakeTone(Waveform::Sine, 700.0f, 1500.0f, 0.035f, 0.6f, {0.002f, 0.03f, 0.3f, 0.02f}));
    b.Add(MakeTone(Waveform::Triangle, 1400.0f, 3000.0f, 0.02f, 0.1f, PLUCK));
    b.Normalize(0.4f);
    return b.Build("ui laser counter up");
}

engine::AudioClipPtr SoundSynth::UiNewLine() {
    ClipBuilder b = SoftEffect();
    // A low thud with a short rumble: the field moves down.
    b.Add(MakeTone(Waveform::Sine, 170.0f, 80.0f, 0.12f, 0.7f, {0.003f, 0.1f, 0.3f, 0.1f}));
    b.Add(MakeTone(Waveform::Triangle, 340.0f, 160.0f, 0.06f, 0.2f, PLUCK));
    b.Add(
        MakeTone(Waveform::Noise, 700.0f, 300.0f, 0.1f, 0.12f, {0.005f, 0.08f, 0.3f, 0.08f}, 51u));
    b.LowPass(1800.0f).Normalize(0.6f);
    return b.Build("ui new line");
}

engine::AudioClipPtr SoundSynth::UiPowerUpActivate() {
    ClipBuilder b = SoftEffect();
    // A filtered swoop upward that opens onto a bright major chord.
    b.Add(MakeTone(Waveform::Saw, 140.0f, 880.0f, 0.3f, 0.25f, {0.02f, 0.2f, 0.7f, 0.08f}));
    constexpr std::array<int, 3> CHORD{72, 79, 84};
    for (int note : CHORD) {
        const float f = NoteHz(static_cast<float>(note));
        b.Add(MakeTone(Waveform::Sine, f, f, 0.2f, 0.22f, {0.01f, 0.2f, 0.4f, 0.3f}), 0.25f);
    }
    b.LowPass(3500.0f).Echo(0.1f, 0.25f, 2).Normalize(0.7f);
    return b.Build("ui power up activate");
}

engine::AudioClipPtr SoundSynth::UiPowerUpReady() {
    ClipBuilder b = SoftEffect();
    // A rising sparkle: C E G C, each a small bell.
    constexpr std::array<int, 4> NOTES{84, 88, 91, 96};
    for (std::size_t i = 0; i < NOTES.size(); ++i) {
        const float f = NoteHz(static_cast<float>(NOTES[i]));
        b.Add(MakeTone(Waveform::Sine, f, f, 0.06f, 0.35f, BELL), 0.06f * static_cast<float>(i));
    }
    b.Echo(0.09f, 0.35f, 3).Normalize(0.55f);
    return b.Build("ui power up ready");
}

engine::AudioClipPtr SoundSynth::UiWarning() {
    ClipBuilder b = SoftEffect();
    // Two soft two-tone calls: noticeable without being harsh.
    for (int i = 0; i < 4; ++i) {
        const float f = i % 2 == 0 ? 880.0f : 660.0f;
        Tone tone = MakeTone(Waveform::Triangle, f, f, 0.1f, 0.4f, {0.01f, 0.05f, 0.7f, 0.04f});
        tone.vibratoHz = 12.0f;
        tone.vibratoSemitones = 0.15f;
        b.Add(tone, 0.13f * static_cast<float>(i));
    }
    b.LowPass(3500.0f).Normalize(0.45f);
    return b.Build("ui warning");
}

}  // namespace hexfall
