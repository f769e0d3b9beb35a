// The grid-wide hold scan on the fields that cost it most. The worst one is a full field whose
// top row is empty: nothing is held, every bubble let go starts a nested full rescan, and each
// rescan rebuilds a flood-filled group of what is left, so the work grows with the cube of the
// number of bubbles. For contrast, the same full field hanging from a full top row (nothing
// falls), which is what an ordinary turn sees.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "framework/ioc/ComponentExtensions.h"
#include "framework/ioc/IOCContainer.h"
#include "framework/pool/ObjectPool.h"
#include "gameplay/Bubble.h"
#include "gameplay/BubbleGrid.h"
#include "gameplay/GameManager.h"
#include "gameplay/TagsManager.h"
#include "services/sound/SoundManager.h"

namespace {

using namespace hexfall;

/// A headless scene with a grid of `columns` x `rows` and a pool big enough for a full field.
class Field {
public:
    Field(int columns, int rows) : columns(columns), rows(rows) {
        engine::Scene& scene = host.GetScene();
        auto& physics = scene.AddSystem<engine::PhysicsSystem>();
        physics.DefineLayer(TagsManager::LAYER_ENVIRO);
        physics.DefineLayer(TagsManager::LAYER_BUBBLE);
        physics.DefineLayer(TagsManager::LAYER_DESTROYED_BUBBLE);
        scene.RegisterPrefab(
            "Bubble", [](engine::Scene& s, engine::Transform* parent) -> engine::GameObject& {
                engine::GameObject& o = s.CreateObject("bubble", parent);
                o.SetTag(TagsManager::TAG_BUBBLE);
                o.AddComponent<engine::Rigidbody2D>(engine::BodyType::Kinematic);
                o.AddComponent<engine::CircleCollider2D>(0.12f);
                o.AddComponent<Bubble>();
                return o;
            });
        scene.Build([&](engine::Scene& s) {
            gm = &s.CreateObject("GameManager").AddComponent<GameManager>();
            engine::GameObject& g = s.CreateObject("Grid");
            container = &s.CreateObject("Bubbles", &g.GetTransform()).GetTransform();
            grid = &g.AddComponent<BubbleGrid>();
            grid->rows = rows;
            grid->columns = columns;
            grid->bubblesContainer = container;
            grid->SetGameManager(gm);
        });
        ioc = std::make_shared<Vellum::IOC::IOCContainer>();
        ioc->Bind<GameManager>(gm);
        ioc->Bind<SoundManager>(static_cast<SoundManager*>(nullptr));
        Vellum::IOC::ComponentExtensions::SetIOCContainer(ioc);
        scene.Build([&](engine::Scene& s) {
            pool = &s.CreateObject("Pool").AddComponent<Vellum::ObjectPool>();
            pool->objectTemplates = {
                Vellum::ObjectPool::PoolDescriptor::Of<Bubble>("Bubble", rows * columns)};
        });
        host.RunFrame();
    }
    ~Field() { Vellum::IOC::ComponentExtensions::SetIOCContainer(nullptr); }

    /// Every cell full, from `firstRow` down.
    void Fill(int firstRow) {
        pool->SetAllAvailable<Bubble>();
        grid->ResetField();
        grid->SetBubbleAt(rows * columns - 1, nullptr);
        for (int index = firstRow * columns; index < rows * columns; ++index) {
            Bubble* b = pool->GetAvailable<Bubble>();
            b->GetTransform().SetParent(container, false);
            b->Init(grid->GetNeighborsIndexes(index), grid, index,
                    BubbleWeight{engine::Color(1, 0, 0, 1), 1});
            grid->SetBubbleAt(index, b);
        }
    }

    engine::Host host;
    int columns;
    int rows;
    GameManager* gm = nullptr;
    BubbleGrid* grid = nullptr;
    engine::Transform* container = nullptr;
    Vellum::ObjectPool* pool = nullptr;
    std::shared_ptr<Vellum::IOC::IOCContainer> ioc;
};

void HoldScanNothingHeld(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const bool destroy = state.range(2) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        field.Fill(1);
        state.ResumeTiming();
        benchmark::DoNotOptimize(field.grid->CheckNeighbors(destroy));
    }
    state.counters["bubbles"] = static_cast<double>((field.rows - 1) * field.columns);
}
BENCHMARK(HoldScanNothingHeld)
    ->Args({9, 14, 1})
    ->Args({9, 14, 0})
    ->Args({12, 20, 1})
    ->Unit(benchmark::kMillisecond);

void HoldScanAllHeld(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    field.Fill(0);
    for (auto _ : state) benchmark::DoNotOptimize(field.grid->CheckNeighbors(false));
    state.counters["bubbles"] = static_cast<double>(field.rows * field.columns);
}
BENCHMARK(HoldScanAllHeld)->Args({9, 14})->Args({12, 20})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
