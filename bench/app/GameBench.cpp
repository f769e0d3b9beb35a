// The headless game in fast mode (no drawing), the bot playing: frames of game time simulated
// per second of real time. The profile lives in memory so that the disk's sync time is not
// measured.

#include <benchmark/benchmark.h>

#include <memory>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/GameScene.h"
#include "engine/core/Host.h"
#include "engine/platform/FakePlatform.h"
#include "services/publishing/NativeApi.h"

namespace {

void BM_HeadlessFastGame(benchmark::State& state) {
    DizedavedaVEV::NativeLibrary::SetSearchFolders({HEXFALL_PUBLISHER_DIR});
    hexfall::Options options;
    options.headless = options.fast = options.bot = true;
    options.games = 1000000;        // never stops on its own
    engine::FakePlatform platform;  // outlives the scene, whose profile writes to it
    engine::Platform view = platform.View();
    engine::Host host;
    hexfall::AddEngineSystems(host, options);
    hexfall::AppContext context{options, view, host, false};
    host.GetScene().Build([&](engine::Scene& s) { hexfall::BuildGameScene(s, context); });
    host.RunFrames(600);  // past the start-up delays, into play
    const long framesPerIteration = 600;
    for (auto _ : state) host.RunFrames(framesPerIteration);
    state.counters["frames/s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * framesPerIteration), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessFastGame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
