/*
 * Generates samples from a phase in [0, 1) that Next advances by frequency over sample rate. Next
 * computes its value before stepping the phase, so the first sample is taken at phase 0. Saw and
 * square pass the distance to their jumps through PolyBlep, and noise redraws its held value when
 * the phase wraps.
 */
#include "engine/audio/Oscillator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace engine::synth {

namespace {

// Polynomial correction that rounds off a unit jump at phase 0 over one sample either side.
float PolyBlep(double t, double dt) {
    // With dt 0 neither branch is taken, so nothing divides by zero.
    if (t < dt) {
        const double x = t / dt;
        return static_cast<float>(x + x - x * x - 1.0);
    }
    if (t > 1.0 - dt) {
        const double x = (t - 1.0) / dt;
        return static_cast<float>(x * x + x + x + 1.0);
    }
    return 0.0f;
}

}  // namespace

Oscillator::Oscillator(Waveform wave_, std::uint32_t seed) : wave(wave_), random(seed) {
    held = random.Range(-1.0f, 1.0f);
}

void Oscillator::SetDuty(float duty_) {
    duty = std::isfinite(duty_) ? std::clamp(duty_, 0.05f, 0.95f) : 0.5f;
}

float Oscillator::Next(float hz, int sampleRate) {
    const double rate = std::max(sampleRate, 1);
    // Tones stop at half the sample rate; noise may reach 1.0, a fresh value every sample.
    const double limit = wave == Waveform::Noise ? 1.0 : 0.5;
    const double dt = std::isfinite(hz) ? std::clamp(hz / rate, 0.0, limit) : 0.0;
    float value = 0.0f;
    switch (wave) {
        case Waveform::Sine:
            value = static_cast<float>(std::sin(2.0 * kPi * phase));
            break;
        case Waveform::Saw:
            value = static_cast<float>(2.0 * phase - 1.0) - PolyBlep(phase, dt);
            break;
        case Waveform::Square: {
            value = phase < duty ? 1.0f : -1.0f;
            value += PolyBlep(phase, dt);
            // Shifts the falling edge to 0: with duty 0.25, phase 0.25 gives 0.
            value -= PolyBlep(std::fmod(phase + 1.0 - duty, 1.0), dt);
            break;
        }
        case Waveform::Triangle:
            value = static_cast<float>(4.0 * std::fabs(phase - 0.5) - 1.0);
            break;
        case Waveform::Noise:
            value = held;
            break;
    }
    phase += dt;
    if (phase >= 1.0) {
        phase -= std::floor(phase);
        if (wave == Waveform::Noise) held = random.Range(-1.0f, 1.0f);
    }
    return value;
}

}  // namespace engine::synth
