// Ray casts as the aiming guide makes them: 10,000 rays of 1000 units from the launcher into a
// field of 200 bubble circles between two walls, against the "Enviro" and "Bubble" layers.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Host.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

using namespace engine;

// The benchmark names below say 200 circles, which is kColumns * kRows = 10 * 20, so a change here
// must be carried into those names.
constexpr int kColumns = 10;
constexpr int kRows = 20;
constexpr int kRays = 10000;
constexpr float kSpacing = 0.9f;

// Columns are centred on x = 0: column 0 lies at -4.5 * 0.9 = -4.05 and column 9 at 4.05. Odd rows
// move right by half a spacing, 0.45. The row step of 0.866 (about half the root of 3) times the
// spacing puts diagonal neighbours 0.9 apart too, so the circles form an even hexagonal packing
// starting at y = 4.
Vec2 CellCenter(int column, int row) {
    float x = (column - (kColumns - 1) * 0.5f) * kSpacing + (row % 2 ? kSpacing * 0.5f : 0.0f);
    return {x, 4.0f + row * kSpacing * 0.866f};
}

// Built before timing starts, so the sine and cosine work stays out of the measured loop.
std::vector<Vec2> RayDirections() {
    std::vector<Vec2> directions;
    for (int i = 0; i < kRays; ++i) {
        // Dividing by kRays - 1 makes the fan reach both ends: i = 0 gives -75 degrees and i =
        // 9999 gives +75. This needs at least two rays.
        float angle = (-75.0f + 150.0f * i / (kRays - 1)) * kDegToRad;
        // The angle is measured from straight up and the sine is negated, so positive angles lean
        // left; the first ray therefore points right. The vectors have unit length.
        directions.push_back({-std::sin(angle), std::cos(angle)});
    }
    return directions;
}

void RaycastWorld(benchmark::State& state) {
    PhysicsWorld world;
    const int enviro = world.DefineLayer("Enviro");
    const int bubble = world.DefineLayer("Bubble");
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            BodyDef body;
            body.type = BodyType::Kinematic;
            body.position = CellCenter(column, row);
            ColliderDef circle;
            circle.radius = 0.4f;
            circle.layer = bubble;
            world.CreateCollider(world.CreateBody(body), circle);
        }
    }
    for (float x : {-5.5f, 5.5f}) {
        BodyDef body;
        body.position = {x, 10.0f};
        ColliderDef wall;
        wall.shape = ColliderShape::Box;
        wall.size = {1.0f, 40.0f};
        wall.layer = enviro;
        world.CreateCollider(world.CreateBody(body), wall);
    }
    // The mask names both layers, so circles and walls can both stop a ray.
    QueryFilter filter;
    filter.mask = world.Layers().GetMask({"Enviro", "Bubble"});
    const std::vector<Vec2> directions = RayDirections();
    // Runs on across iterations and is handed to DoNotOptimize after the loop, so the compiler
    // cannot drop the casts as unused.
    int hits = 0;
    for (auto _ : state) {
        for (const Vec2& d : directions) {
            auto hit = world.Raycast({0.0f, -5.0f}, d, 1000.0f, filter);
            hits += hit.has_value();
        }
    }
    benchmark::DoNotOptimize(hits);
    state.counters["rays"] = kRays;
    // The hits cover every iteration, so they are divided by rays times iterations: 3 iterations
    // mean 30,000 rays. The result lies between 0 and 1.
    state.counters["hit share"] =
        static_cast<double>(hits) / (static_cast<double>(kRays) * state.iterations());
}
BENCHMARK(RaycastWorld)->Name("Raycast10kAgainst200Circles/World")->Unit(benchmark::kMillisecond);

// The same through the scene's facade: components, live layer test on every candidate.
void RaycastScene(benchmark::State& state) {
    Host host;
    Scene& scene = host.GetScene();
    PhysicsSystem& physics = scene.AddSystem<PhysicsSystem>();
    const int enviro = physics.DefineLayer("Enviro");
    const int bubble = physics.DefineLayer("Bubble");
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            GameObject& o = scene.CreateObject("bubble");
            o.SetLayer(bubble);
            o.GetTransform().SetPosition(Vec3(CellCenter(column, row)));
            o.AddComponent<Rigidbody2D>(BodyType::Kinematic);
            o.AddComponent<CircleCollider2D>(0.4f);
        }
    }
    for (float x : {-5.5f, 5.5f}) {
        GameObject& o = scene.CreateObject("wall");
        o.SetLayer(enviro);
        o.GetTransform().SetPosition({x, 10.0f, 0.0f});
        o.AddComponent<BoxCollider2D>(Vec2{1.0f, 40.0f});
    }
    // One whole frame runs before timing, so that the work of a first frame does not count towards
    // the ray casts.
    host.RunFrame();
    const LayerMask mask = physics.GetMask({"Enviro", "Bubble"});
    const std::vector<Vec2> directions = RayDirections();
    int hits = 0;
    for (auto _ : state) {
        for (const Vec2& d : directions)
            hits += physics.Raycast({0.0f, -5.0f}, d, 1000.0f, mask).has_value();
    }
    benchmark::DoNotOptimize(hits);
    state.counters["rays"] = kRays;
}
BENCHMARK(RaycastScene)->Name("Raycast10kAgainst200Circles/Scene")->Unit(benchmark::kMillisecond);

// The physics stage of one frame with the 200-bubble field resting and nothing moving.
void PhysicsStage(benchmark::State& state) {
    Host host;
    Scene& scene = host.GetScene();
    PhysicsSystem& physics = scene.AddSystem<PhysicsSystem>();
    const int bubble = physics.DefineLayer("Bubble");
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            GameObject& o = scene.CreateObject("bubble");
            o.SetLayer(bubble);
            o.GetTransform().SetPosition(Vec3(CellCenter(column, row)));
            o.AddComponent<Rigidbody2D>(BodyType::Kinematic);
            o.AddComponent<CircleCollider2D>(0.4f);
        }
    }
    // Calls the physics step directly instead of running a host frame, so the other stages of a
    // frame are not in the figure.
    for (auto _ : state) physics.StepPhysics(1.0f / 60.0f);
}
BENCHMARK(PhysicsStage)->Name("PhysicsStage/200Bubbles")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
