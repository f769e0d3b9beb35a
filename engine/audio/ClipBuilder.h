#pragma once
// Makes the game's own sounds in memory: notes (tones) placed on a timeline and summed, then
// shaped by filters, echoes and normalisation into one clip. A builder given a loop length wraps
// whatever sounds past the end back to the start, so a looping music track has no seam.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Envelope.h"
#include "engine/audio/Oscillator.h"

namespace engine {
enum class FilterType;
}

namespace engine::synth {

/// One synthesized note.
struct Tone {
    Waveform wave = Waveform::Sine;
    /// Frequency at note-on and at the end of the note (release included); the sweep between
    /// them is exponential, so it moves evenly in musical pitch.
    float startHz = 440.0f;
    float endHz = 440.0f;
    /// Seconds the note is held before its release.
    float duration = 0.2f;
    /// Peak gain.
    float volume = 0.5f;
    Envelope envelope{};
    /// Square waves only.
    float duty = 0.5f;
    /// Pitch wobble: rate in Hz and depth in semitones.
    float vibratoHz = 0.0f;
    float vibratoSemitones = 0.0f;
    /// Stereo placement in [-1, 1] when the builder is stereo.
    float pan = 0.0f;
    /// Noise sequence seed.
    std::uint32_t seed = 1;
};

/// Frequency of a MIDI note number (69 is A above middle C, 440 Hz).
float NoteHz(float midiNote);

class ClipBuilder {
public:
    /// Longest clip a builder makes; it bounds memory against nonsense arguments.
    static constexpr float kMaxSeconds = 120.0f;

    /// `channels` is 1 or 2.
    explicit ClipBuilder(int sampleRate = 48000, int channels = 1);

    /// Fixes the length to `seconds` and makes the sound wrap around: a note, filter or echo
    /// running past the end continues at the start.
    ClipBuilder& SetLoopLength(float seconds);
    /// Mixes `tone` in starting `atSeconds` from the start; the clip grows to hold it unless it
    /// has a loop length.
    ClipBuilder& Add(const Tone& tone, float atSeconds = 0.0f);
    ClipBuilder& LowPass(float cutoffHz, float resonance = 0.707f);
    ClipBuilder& HighPass(float cutoffHz, float resonance = 0.707f);
    /// Adds `repeats` copies (at most 64), each `delaySeconds` later and `feedback` (within
    /// [-1, 1]) times as loud as the last.
    ClipBuilder& Echo(float delaySeconds, float feedback, int repeats = 3);
    ClipBuilder& Gain(float gain);
    /// Scales so the loudest sample reaches `peak` (silence stays silence).
    ClipBuilder& Normalize(float peak = 0.9f);

    int SampleRate() const { return sampleRate; }
    int Channels() const { return channels; }
    int Frames() const { return static_cast<int>(samples.size()) / channels; }
    double Length() const { return static_cast<double>(Frames()) / sampleRate; }
    AudioClipPtr Build(std::string name = {}) const;

private:
    void EnsureFrames(int frames);
    void Filter(FilterType type, float cutoffHz, float resonance);

    int sampleRate;
    int channels;
    bool looping = false;
    std::vector<float> samples;  // interleaved
};

}  // namespace engine::synth
