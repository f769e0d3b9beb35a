#pragma once
// The one-line way the game's sound recipes write a tone of the synthesis toolkit.

#include <cstdint>

#include "engine/audio/ClipBuilder.h"

namespace hexfall {

inline engine::synth::Tone MakeTone(engine::synth::Waveform wave, float startHz, float endHz,
                                    float duration, float volume, engine::synth::Envelope envelope,
                                    std::uint32_t seed = 1) {
    engine::synth::Tone tone;
    tone.wave = wave;
    tone.startHz = startHz;
    tone.endHz = endHz;
    tone.duration = duration;
    tone.volume = volume;
    tone.envelope = envelope;
    tone.seed = seed;
    return tone;
}

}  // namespace hexfall
