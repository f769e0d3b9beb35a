// The headless game in fast mode (no drawing), the bot playing: frames of game time simulated
// per second of real time. The profile lives in memory so that the disk's sync time is not
// measured.

#include <benchmark/benchmark.h>

#include <memory>

#include "app/cli/CommandLine.h"
#include "app/run/GameApp.h"
#include "app/scene/GameScene.h"
#include "engine/core/Host.h"
#include "engine/platform/FakePlatform.h"
#include "gameplay/GameManager.h"
#include "gameplay/KeptRun.h"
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

// What an end of turn adds to keep the run: the gauge counts the bubbles on their way, the run
// is captured and encoded, and the file is written (to memory: the disk's sync is not measured).
void BM_EndOfTurnKeep(benchmark::State& state) {
    DizedavedaVEV::NativeLibrary::SetSearchFolders({HEXFALL_PUBLISHER_DIR});
    hexfall::Options options;
    options.headless = options.fast = options.bot = true;
    options.games = 1000000;
    engine::FakePlatform platform;
    engine::Platform view = platform.View();
    engine::Host host;
    hexfall::AddEngineSystems(host, options);
    hexfall::AppContext context{options, view, host, false};
    host.GetScene().Build([&](engine::Scene& s) { hexfall::BuildGameScene(s, context); });
    engine::Scene& scene = host.GetScene();
    auto* gm = scene.FindObjectOfType<hexfall::GameManager>(true);
    for (int i = 0; i < 60 * 600 && gm->WavesCount() < 8; ++i) host.RunFrame();
    const auto path = std::filesystem::path("/data") / "bench-run.json";
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = hexfall::KeptRun::Encode(gm->SettledRun());
        bytes = text.size();
        benchmark::DoNotOptimize(platform.files.WriteAtomic(path, text));
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["wave"] = gm->WavesCount();
}
BENCHMARK(BM_EndOfTurnKeep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
