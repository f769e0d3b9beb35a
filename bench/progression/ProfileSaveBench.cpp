// One save of a full profile (every skin and achievement set): encode the whole record and
// replace the file atomically on the in-memory file system. Target: at most 0.5 ms.

#include <benchmark/benchmark.h>

#include "engine/platform/DataFolder.h"
#include "engine/platform/MemoryFileSystem.h"
#include "progression/ProfileSerializer.h"
#include "progression/ProfileStore.h"
#include "tests/progression/ProfileSamples.h"

using namespace hexfall;

namespace {

// More skins and achievements than the game ships, so the figure is an upper bound.
constexpr int SKINS = 64;
constexpr int ACHIEVEMENTS = 64;

void BM_SaveFullProfile(benchmark::State& state) {
    engine::MemoryFileSystem files;
    engine::DataFolder folder(files, "/data/hexfall");
    ProfileStore store(files, folder);
    store.data = FullProfile(SKINS, ACHIEVEMENTS);
    for (auto _ : state) {
        if (!store.Save()) state.SkipWithError("save failed");
    }
    state.counters["bytes"] = static_cast<double>(files.FileContent(store.FullPath())->size());
}
BENCHMARK(BM_SaveFullProfile)->Unit(benchmark::kMicrosecond);

void BM_LoadFullProfile(benchmark::State& state) {
    engine::MemoryFileSystem files;
    engine::DataFolder folder(files, "/data/hexfall");
    ProfileStore store(files, folder);
    store.data = FullProfile(SKINS, ACHIEVEMENTS);
    store.Save();
    for (auto _ : state) {
        if (store.Load().outcome != ProfileStore::LoadOutcome::LOADED) {
            state.SkipWithError("load failed");
        }
    }
}
BENCHMARK(BM_LoadFullProfile)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
