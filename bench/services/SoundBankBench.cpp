// Start-up cost of the synthesized sounds: the whole bank is built once before the first frame.
#include <benchmark/benchmark.h>

#include "services/sound/SoundBank.h"
#include "services/sound/SoundSynth.h"

namespace {

void BM_SoundBankBuild(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(hexfall::SoundBank::Build());
}
BENCHMARK(BM_SoundBankBuild)->Unit(benchmark::kMillisecond);

void BM_Music(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(hexfall::SoundSynth::Music());
}
BENCHMARK(BM_Music)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
