#include "services/sound/MusicComposer.h"

#include <array>
#include <map>
#include <vector>

#include "engine/audio/ClipBuilder.h"
#include "services/sound/LoopTrack.h"
#include "services/sound/SoundSynth.h"
#include "services/sound/SynthTone.h"

namespace hexfall {

namespace {

using engine::synth::ClipBuilder;
using engine::synth::NoteHz;
using engine::synth::Tone;
using engine::synth::Waveform;

constexpr float BEAT = 60.0f / SoundSynth::MUSIC_BPM;
constexpr float BAR = 4.0f * BEAT;

struct Chord {
    int root;   // bass note on beat one
    int fifth;  // bass note on beat three
    std::array<int, 4> pad;
};

// I - vi - IV - V - iii - vi - ii - V in C major, voiced close around middle C; the last bar
// leads back into the first, so the loop point falls on the strongest cadence.
constexpr std::array<Chord, MusicComposer::BARS> CHORDS{{
    {48, 43, {60, 64, 67, 71}},  // Cmaj7
    {45, 40, {57, 60, 64, 67}},  // Am7
    {41, 48, {53, 57, 60, 64}},  // Fmaj7
    {43, 50, {55, 59, 62, 64}},  // G6
    {40, 47, {52, 55, 59, 62}},  // Em7
    {45, 52, {57, 60, 64, 67}},  // Am7
    {38, 45, {53, 57, 60, 64}},  // Dm9
    {43, 50, {53, 55, 59, 62}},  // G7
}};

// Two melody notes a bar (beats one and three), moving by small steps over the chords.
constexpr std::array<std::array<int, 2>, MusicComposer::BARS> MELODY{{
    {76, 79},
    {76, 72},
    {77, 76},
    {74, 71},
    {71, 74},
    {72, 76},
    {77, 74},
    {71, 74},
}};

// Eighth-note arpeggio over the chord tones an octave up: up four, the octave, back down.
constexpr std::array<int, 8> ARPEGGIO{0, 1, 2, 3, 4, 3, 2, 1};

/// One instrument of the music: each distinct note is synthesized once, at unit gain, at the
/// instrument's own rate (a fraction of the track's for instruments without high partials), and
/// kept at the track's rate.
class Instrument {
public:
    Instrument(Tone shape, float lowPassHz, int rateDivisor)
        : shape(shape), lowPassHz(lowPassHz), rate(SoundSynth::MUSIC_RATE / rateDivisor) {}

    void Play(LoopTrack& track, int midi, float atSeconds, float gain, float pan = 0.0f) {
        track.Stamp(Note(midi), atSeconds, gain, pan);
    }

private:
    const std::vector<float>& Note(int midi) {
        auto found = notes.find(midi);
        if (found != notes.end()) return found->second;
        Tone tone = shape;
        tone.startHz = tone.endHz = NoteHz(static_cast<float>(midi));
        ClipBuilder builder(rate, 1);
        builder.Add(tone);
        if (lowPassHz > 0.0f) builder.LowPass(lowPassHz);
        return notes
            .emplace(midi,
                     LoopTrack::Upsample(builder.Build()->Samples(), rate, SoundSynth::MUSIC_RATE))
            .first->second;
    }

    Tone shape;
    float lowPassHz;
    int rate;
    std::map<int, std::vector<float>> notes;
};

}  // namespace

/// The track being written and its instruments, whose notes are kept from bar to bar.
struct MusicComposer::Score {
    LoopTrack track{SoundSynth::MUSIC_RATE, BAR* BARS};
    // Soft triangle pad, each chord swelling in and fading under the next.
    Instrument pad{MakeTone(Waveform::Triangle, 0, 0, BAR, 1.0f, {0.8f, 0.6f, 0.8f, 1.0f}), 1400.0f,
                   3};
    // Round bass, filtered down to its first few harmonics.
    Instrument bass{MakeTone(Waveform::Triangle, 0, 0, 1.3f, 1.0f, {0.02f, 0.5f, 0.55f, 0.3f}),
                    500.0f, 6};
    // Plucked sine arpeggio.
    Instrument pluck{MakeTone(Waveform::Sine, 0, 0, 0.25f, 1.0f, {0.004f, 0.22f, 0.0f, 0.15f}),
                     0.0f, 2};
    // Sung melody: a slow attack and a light vibrato.
    Instrument melody{Voice(), 0.0f, 3};

    static Tone Voice() {
        Tone voice = MakeTone(Waveform::Sine, 0, 0, 1.2f, 1.0f, {0.06f, 0.5f, 0.5f, 0.6f});
        voice.vibratoHz = 5.0f;
        voice.vibratoSemitones = 0.12f;
        return voice;
    }

    void Bar(int b) {
        constexpr std::array<float, 4> PAD_PAN{-0.35f, 0.15f, -0.15f, 0.35f};
        const Chord& chord = CHORDS[static_cast<std::size_t>(b)];
        const float start = static_cast<float>(b) * BAR;
        for (std::size_t i = 0; i < chord.pad.size(); ++i)
            pad.Play(track, chord.pad[i], start, 0.07f, PAD_PAN[i]);

        bass.Play(track, chord.root, start, 0.30f);
        bass.Play(track, chord.fifth, start + 2.0f * BEAT, 0.24f);

        const std::array<int, 5> tones{chord.pad[0] + 12, chord.pad[1] + 12, chord.pad[2] + 12,
                                       chord.pad[3] + 12, chord.pad[0] + 24};
        for (std::size_t step = 0; step < ARPEGGIO.size(); ++step) {
            const int note = tones[static_cast<std::size_t>(ARPEGGIO[step])];
            const float at = start + static_cast<float>(step) * BEAT / 2.0f;
            const float pan = step % 2 == 0 ? -0.3f : 0.3f;
            pluck.Play(track, note, at, 0.09f, pan);
            // A ping-pong echo a dotted eighth later, softer on the other side.
            pluck.Play(track, note, at + 0.75f * BEAT, 0.035f, -pan);
            pluck.Play(track, note, at + 1.5f * BEAT, 0.014f, pan);
        }

        const auto& line = MELODY[static_cast<std::size_t>(b)];
        melody.Play(track, line[0], start, 0.10f, 0.1f);
        melody.Play(track, line[1], start + 2.0f * BEAT, 0.09f, -0.1f);
    }
};

MusicComposer::MusicComposer() = default;

MusicComposer::~MusicComposer() = default;

bool MusicComposer::Step() {
    if (clip) return true;
    if (!score) score = std::make_unique<Score>();  // the track's memory only once writing starts
    if (nextBar < BARS) {
        score->Bar(nextBar++);
        return false;
    }
    score->track.Normalize(SoundSynth::MUSIC_PEAK);
    clip = score->track.Build("music");
    score.reset();  // the notes and the track are not needed any more
    return true;
}

engine::AudioClipPtr MusicComposer::ComposeAll() {
    MusicComposer composer;
    while (!composer.Step()) {
    }
    return composer.Clip();
}

}  // namespace hexfall
