/*
 * Computes a note's loudness at a given moment from cleaned copies of its settings, so odd values
 * cannot reach the arithmetic.
 */
#include "engine/audio/Envelope.h"

#include <algorithm>
#include <cmath>

namespace engine::synth {

namespace {

float Duration(float seconds) {
    return std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
}

Envelope Sanitized(const Envelope& e) {
    return {Duration(e.attack), Duration(e.decay),
            std::isfinite(e.sustain) ? std::clamp(e.sustain, 0.0f, 1.0f) : 0.0f,
            Duration(e.release)};
}

// Level of the attack-decay-sustain part alone, as if the note were held forever.
float HeldLevel(const Envelope& e, float t) {
    // With zero attack this test fails for t >= 0, so nothing divides by zero.
    if (t < e.attack) return t / e.attack;
    const float intoDecay = t - e.attack;
    if (intoDecay < e.decay) return 1.0f - (1.0f - e.sustain) * (intoDecay / e.decay);
    return e.sustain;
}

}  // namespace

float Envelope::Gain(float t, float held) const {
    const Envelope e = Sanitized(*this);
    held = Duration(held);
    // Written as a negation so that NaN also returns 0.
    if (!(t >= 0.0f)) return 0.0f;
    if (t < held) return HeldLevel(e, t);
    const float intoRelease = t - held;
    if (intoRelease >= e.release) return 0.0f;
    // Release falls from the level reached at note-off: attack 0.1 held for 0.05 starts at 0.5.
    return HeldLevel(e, held) * (1.0f - intoRelease / e.release);
}

float Envelope::Length(float held) const {
    return Duration(held) + Duration(release);
}

}  // namespace engine::synth
