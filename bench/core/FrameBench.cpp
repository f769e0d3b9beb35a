// One headless frame of a scene of 1,000 objects, each with an updating component and a routine
// waiting for time.

#include <benchmark/benchmark.h>

#include "engine/core/Host.h"

namespace {

// The load of one object: a transform changed on every frame, and a routine that spends nearly all
// frames waiting.
class Spinner : public engine::Component {
public:
    void Start() override { StartRoutine(Blink()); }
    void Update() override {
        angle += 90.0f * Clock().DeltaTime();
        GetTransform().SetLocalEulerAngles({0, 0, angle});
    }

private:
    engine::Routine Blink() {
        for (;;) {
            // Each wait is drawn anew, from 0.25 to about 0.35 seconds, so the routines spread out
            // instead of all waking on the same frame.
            co_await engine::WaitForSeconds{0.25f +
                                            0.001f * static_cast<float>(Rng().Range(0, 100))};
            ++blinks;
        }
    }
    float angle = 0.0f;
    int blinks = 0;
};

void BM_HeadlessFrame1000Objects(benchmark::State& state) {
    engine::Host host;
    engine::Scene& scene = host.GetScene();
    scene.Build([](engine::Scene& s) {
        engine::Transform& root = s.CreateObject("root").GetTransform();
        for (int i = 0; i < 1000; ++i) {
            engine::GameObject& o = s.CreateObject("spinner", &root);
            // Rows of 40: object 85 sits at x 5, y 2.
            o.GetTransform().SetLocalPosition(
                {static_cast<float>(i % 40), static_cast<float>(i / 40), 0});
            o.AddComponent<Spinner>();
        }
    });
    // Frames run before timing starts, so that start-up work such as launching the routines stays
    // out of the result.
    host.RunFrames(2);
    for (auto _ : state) host.RunFrame();
    state.counters["objects"] = static_cast<double>(scene.ObjectCount());
}
BENCHMARK(BM_HeadlessFrame1000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
