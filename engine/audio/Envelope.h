#pragma once
// Attack-decay-sustain-release loudness curve of one synthesized note.

namespace engine::synth {

struct Envelope {
    /// Seconds from silence to full level.
    float attack = 0.005f;
    /// Seconds from full level down to `sustain`.
    float decay = 0.05f;
    /// Level held while the note is held, in [0, 1].
    float sustain = 0.7f;
    /// Seconds from the level at note-off down to silence.
    float release = 0.08f;

    /// Gain at `t` seconds after note-on for a note held `held` seconds; 0 outside the note.
    float Gain(float t, float held) const;
    /// Seconds the note sounds in all: held time plus release.
    float Length(float held) const;
};

}  // namespace engine::synth
