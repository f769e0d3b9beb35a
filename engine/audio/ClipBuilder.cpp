/*
 * Synthesizes a clip by summing into one interleaved sample buffer that each step reads and
 * changes in place. Notes are added from an oscillator shaped by an envelope, and filters, echoes
 * and gain then work on whatever the buffer holds at that moment, so the order of calls matters: a
 * note added after a filter is not filtered. Setting a loop length switches later steps from
 * growing the buffer to wrapping around it. Build hands the result to a new clip.
 */
#include "engine/audio/ClipBuilder.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/audio/Biquad.h"
#include "engine/core/Math.h"

namespace engine::synth {

namespace {
float Finite(float value, float fallback) {
    return std::isfinite(value) ? value : fallback;
}

// Times saturate at the longest clip; "forever" means as long as a clip may be.
float Seconds(float value) {
    // NaN needs its own test because clamp would return it unchanged; infinity clamps to the
    // maximum and negative times to 0.
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, ClipBuilder::kMaxSeconds);
}
}  // namespace

// Twelve notes make an octave, so 81 gives 880 Hz and 57 gives 220 Hz.
float NoteHz(float midiNote) {
    return 440.0f * std::exp2((midiNote - 69.0f) / 12.0f);
}

ClipBuilder::ClipBuilder(int sampleRate_, int channels_)
    : sampleRate(std::max(sampleRate_, 1)), channels(channels_ == 2 ? 2 : 1) {
    assert(sampleRate_ > 0 && (channels_ == 1 || channels_ == 2));
}

// Only ever grows the buffer, with silence. The length is capped at kMaxSeconds, so a caller may
// get fewer frames than it asked for and must check Frames() again before writing.
void ClipBuilder::EnsureFrames(int frames) {
    const int limit = static_cast<int>(kMaxSeconds * sampleRate);
    const auto needed = static_cast<std::size_t>(std::clamp(frames, 0, limit)) * channels;
    if (samples.size() < needed) samples.resize(needed, 0.0f);
}

ClipBuilder& ClipBuilder::SetLoopLength(float seconds) {
    const float clamped = Seconds(seconds);
    // At least one frame, so the modulo by the loop length never divides by zero.
    const int frames = std::max(1, static_cast<int>(std::lround(clamped * sampleRate)));
    // Whatever already sounds past the new end folds back onto the start.
    std::vector<float> folded(static_cast<std::size_t>(frames) * channels, 0.0f);
    // The folded size is a multiple of the channel count, so left stays left. In mono, folding 10
    // samples to 4 sums samples 0, 4 and 8 into slot 0.
    for (std::size_t i = 0; i < samples.size(); ++i) folded[i % folded.size()] += samples[i];
    samples = std::move(folded);
    looping = true;
    return *this;
}

ClipBuilder& ClipBuilder::Add(const Tone& tone, float atSeconds) {
    const float held = Seconds(tone.duration);
    const float length = tone.envelope.Length(held);
    const float start = Seconds(atSeconds);
    const int first = static_cast<int>(std::lround(start * sampleRate));
    // A note longer than the cap is cut there, while its sweep is still paced by the full length.
    const int count = static_cast<int>(std::ceil(std::min(length, kMaxSeconds) * sampleRate));
    if (count <= 0) return *this;
    if (!looping) EnsureFrames(first + count);
    const int frames = Frames();

    Oscillator osc(tone.wave, tone.seed);
    osc.SetDuty(tone.duty);
    // Both frequencies are kept at 1 Hz or more so the logarithm below stays finite.
    const float startHz = std::max(Finite(tone.startHz, 440.0f), 1.0f);
    const float endHz = std::max(Finite(tone.endHz, startHz), 1.0f);
    // Sweep size in octaves: 440 to 880 Hz gives 1, so halfway through the pitch is 440 * 2^0.5,
    // about 622 Hz.
    const float ratio = std::log2(endHz / startHz);
    const float pan = std::clamp(Finite(tone.pan, 0.0f), -1.0f, 1.0f);
    // Panning only turns down the far side: pan 0.5 gives left 0.5 and right 1. Mono ignores it.
    const float gainLeft = channels == 2 ? std::min(1.0f, 1.0f - pan) : 1.0f;
    const float gainRight = std::min(1.0f, 1.0f + pan);
    const float volume = Finite(tone.volume, 0.0f);
    const float vibratoHz = Finite(tone.vibratoHz, 0.0f);
    const float vibratoOctaves = Finite(tone.vibratoSemitones, 0.0f) / 12.0f;
    for (int n = 0; n < count; ++n) {
        const float t = static_cast<float>(n) / sampleRate;
        const float progress = length > 0.0f ? t / length : 0.0f;
        float octaves = ratio * progress;
        if (vibratoOctaves != 0.0f)
            octaves += vibratoOctaves * std::sin(2.0f * kPi * vibratoHz * t);
        const float value = osc.Next(startHz * std::exp2(octaves), sampleRate) * volume *
                            tone.envelope.Gain(t, held);
        // Reached when the length cap kept the clip from growing; the rest of the note is dropped,
        // not wrapped.
        if (!looping && first + n >= frames) break;
        const auto frame = static_cast<std::size_t>((first + n) % frames);
        if (channels == 1) {
            samples[frame] += value;
        } else {
            samples[2 * frame] += value * gainLeft;
            samples[2 * frame + 1] += value * gainRight;
        }
    }
    return *this;
}

void ClipBuilder::Filter(FilterType type, float cutoffHz, float resonance) {
    const int frames = Frames();
    if (frames == 0) return;
    Biquad filter;
    filter.Design(type, cutoffHz, resonance, sampleRate);
    std::vector<float> row(static_cast<std::size_t>(frames));
    for (int c = 0; c < channels; ++c) {
        for (int f = 0; f < frames; ++f)
            row[static_cast<std::size_t>(f)] = samples[f * channels + c];
        // A loop is filtered once to settle the filter on its own tail, so the seam matches.
        if (looping) {
            // The output of this pass is thrown away; what counts is the state it leaves in the
            // filter for the real pass.
            std::vector<float> warm = row;
            filter.Process(warm.data(), frames, c);
        }
        filter.Process(row.data(), frames, c);
        for (int f = 0; f < frames; ++f)
            samples[f * channels + c] = row[static_cast<std::size_t>(f)];
    }
}

ClipBuilder& ClipBuilder::LowPass(float cutoffHz, float resonance) {
    Filter(FilterType::LowPass, cutoffHz, resonance);
    return *this;
}

ClipBuilder& ClipBuilder::HighPass(float cutoffHz, float resonance) {
    Filter(FilterType::HighPass, cutoffHz, resonance);
    return *this;
}

ClipBuilder& ClipBuilder::Echo(float delaySeconds, float feedback, int repeats) {
    const int delay = static_cast<int>(std::lround(Seconds(delaySeconds) * sampleRate));
    repeats = std::clamp(repeats, 0, 64);
    feedback = std::clamp(Finite(feedback, 0.0f), -1.0f, 1.0f);
    if (delay <= 0 || repeats == 0 || samples.empty()) return *this;
    // Repeats are taken from this copy, since reading the live buffer would echo the echoes. With
    // feedback 0.5 and 3 repeats the copies have gains 0.5, 0.25 and 0.125.
    const std::vector<float> dry = samples;
    const int dryFrames = Frames();
    if (!looping) EnsureFrames(dryFrames + delay * repeats);
    const int frames = Frames();
    float gain = 1.0f;
    for (int r = 1; r <= repeats; ++r) {
        gain *= feedback;
        for (int f = 0; f < dryFrames; ++f) {
            const long long later = f + static_cast<long long>(delay) * r;
            if (!looping && later >= frames) break;
            const int target = static_cast<int>(later % frames);
            for (int c = 0; c < channels; ++c) {
                samples[static_cast<std::size_t>(target * channels + c)] +=
                    dry[static_cast<std::size_t>(f * channels + c)] * gain;
            }
        }
    }
    return *this;
}

ClipBuilder& ClipBuilder::Gain(float gain) {
    for (float& s : samples) s *= Finite(gain, 1.0f);
    return *this;
}

ClipBuilder& ClipBuilder::Normalize(float peak) {
    float loudest = 0.0f;
    for (float s : samples) loudest = std::max(loudest, std::fabs(s));
    // A loudest sample of 0.45 with peak 0.9 gives gain 2; silence is skipped to avoid dividing by
    // zero.
    if (loudest > 0.0f) Gain(Finite(peak, 0.9f) / loudest);
    return *this;
}

AudioClipPtr ClipBuilder::Build(std::string name) const {
    return MakeAudioClip(samples, channels, sampleRate, std::move(name));
}

}  // namespace engine::synth
