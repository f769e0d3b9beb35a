// One frame of the tween runner with 10,000 tweens running (target: at most 1 ms), driven
// through the host's real frame so the figure includes what a game frame pays for them.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Host.h"
#include "engine/log/Log.h"
#include "engine/log/LogSink.h"
#include "framework/tweens/EaseFunction.h"
#include "framework/tweens/FloatPropertyRegistry.h"
#include "framework/tweens/TweenManager.h"

namespace {

using Vellum::Tweens::EaseFunction;
using Vellum::Tweens::TweenManager;

constexpr int kTweens = 10000;
// Long enough that no tween ends while the benchmark runs.
constexpr float kDuration = 1.0e6f;

struct Dial {
    float value = 0.0f;
};

// Keeps the float tweens' creation lines off the benchmark's output.
class Quiet : public engine::LogSink {
public:
    void Write(engine::LogSeverity, std::string_view) override {}
};

void BM_FrameWithMoveTweens(benchmark::State& state) {
    engine::Host host;
    TweenManager& runner = *TweenManager::Instance(host.GetScene());
    for (int i = 0; i < kTweens; ++i) {
        auto& o = host.GetScene().CreateObject("ball " + std::to_string(i));
        runner.DoMoveTween(&EaseFunction::QuadInOut, o, {1.0f * i, 2, 0}, kDuration);
    }
    host.RunFrame();  // every tween starts in this frame
    for (auto _ : state) host.RunFrame();
    state.counters["tweens"] = static_cast<double>(runner.TotalTweenCount());
}
BENCHMARK(BM_FrameWithMoveTweens)->Unit(benchmark::kMicrosecond);

// A game-like mix: moves under parents, scales, rotations and named floats.
void BM_FrameWithMixedTweens(benchmark::State& state) {
    engine::Host host;
    TweenManager& runner = *TweenManager::Instance(host.GetScene());
    Vellum::Tweens::FloatPropertyRegistry::RegisterField<Dial>("value", &Dial::value);
    static Dial dials[kTweens / 4];
    auto quiet = engine::Log::AddSink(std::make_shared<Quiet>());
    auto& parent = host.GetScene().CreateObject("field");
    for (int i = 0; i < kTweens; ++i) {
        auto& o =
            host.GetScene().CreateObject("bubble " + std::to_string(i), &parent.GetTransform());
        switch (i % 4) {
            case 0:
                runner.DoMoveTween(&EaseFunction::CubicOut, o, {1, 2, 0}, kDuration);
                break;
            case 1:
                runner.DoScaleTween(&EaseFunction::BounceOut, o, {2, 2, 2}, kDuration);
                break;
            case 2:
                runner.DoRotationTween(&EaseFunction::Linear, o,
                                       engine::Quat::FromEuler({0, 0, 90}), kDuration);
                break;
            default:
                runner.DoFloatTween(&EaseFunction::SinInOut, dials[i / 4], "value", 1, kDuration);
                break;
        }
    }
    engine::Log::RemoveSink(quiet);
    host.RunFrame();
    for (auto _ : state) host.RunFrame();
    state.counters["tweens"] = static_cast<double>(runner.TotalTweenCount());
}
BENCHMARK(BM_FrameWithMixedTweens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
