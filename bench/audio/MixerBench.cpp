// One second of game-like mixing: 32 voices, each with its own pitch and a low-pass filter,
// looping clips at the output rate, pulled in the SDL callback's block size.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/ClipBuilder.h"
#include "engine/audio/Mixer.h"

namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 512;

// Odd indexes give a saw wave and even ones a square, each gliding down 12 notes in half a second.
// The notes repeat every 24 indexes, so voices 0 and 24 play equal clips.
engine::AudioClipPtr MakeClip(int index, int channels) {
    using namespace engine::synth;
    ClipBuilder b(kRate, channels);
    b.Add({.wave = index % 2 ? Waveform::Saw : Waveform::Square,
           .startHz = NoteHz(48.0f + static_cast<float>(index % 24)),
           .endHz = NoteHz(36.0f + static_cast<float>(index % 24)),
           .duration = 0.5f,
           .volume = 0.05f});
    return b.Build();
}

void MixSecond(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    const bool filtered = state.range(1) != 0;
    const int channels = static_cast<int>(state.range(2));
    engine::Mixer mixer(kRate, voices);
    for (int v = 0; v < voices; ++v) {
        engine::VoiceSettings s;
        s.loop = true;
        // With 32 voices the pitch starts at 0.5, is 1.25 at voice 16 and ends at about 1.95, so
        // the voices read their clips at different speeds.
        s.pitch = 0.5f + 1.5f * static_cast<float>(v) / static_cast<float>(voices);  // 0.5 .. 2
        s.volume = 0.8f;
        s.pan = -1.0f + 2.0f * static_cast<float>(v) / static_cast<float>(voices);
        s.lowPass = {.enabled = filtered, .cutoffHz = 800.0f + 200.0f * static_cast<float>(v)};
        mixer.SetSettings(v, s);
        // Clips are built here, ahead of the timed loop, so synthesis is not measured.
        mixer.Play(v, MakeClip(v, channels));
    }
    std::vector<float> out(kBlock * engine::Mixer::kOutputChannels);
    for (auto _ : state) {
        // A second is not a whole number of blocks, so the last one runs past it: 94 blocks of 512
        // frames.
        for (int done = 0; done < kRate; done += kBlock) {
            mixer.Mix(out.data(), kBlock);
            benchmark::DoNotOptimize(out.data());
        }
        benchmark::ClobberMemory();
    }
    // The value is the work of one iteration; the flag multiplies it by the iteration count and
    // divides by the time.
    state.counters["voice_frames/s"] = benchmark::Counter(
        static_cast<double>(voices) * kRate, benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

// Arguments: voices, low-pass on, clip channels.
BENCHMARK(MixSecond)
    ->Args({32, 1, 1})
    ->Args({32, 1, 2})
    ->Args({32, 0, 1})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
