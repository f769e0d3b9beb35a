// What one message costs the developer console once its area is full: append, measure, drop the
// oldest line. Every log line of the game goes through it while the console is there. Measured
// with the software renderer's real font (the window case) and with the font-free estimate (no
// renderer, as in --fast runs).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "debug/DebugConsoleView.h"
#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/log/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace {

using namespace engine;

void BM_ConsoleMessage(benchmark::State& state) {
    const bool font = state.range(0) != 0;
    Host host;
    Scene& scene = host.GetScene();
    scene.AddSystem<InputSystem>(std::make_unique<ScriptedInputSource>());
    if (font) scene.AddSystem<RenderSystem>(scene).SetPresentEnabled(false);
    scene.AddSystem<ui::UISystem>(scene);
    hexfall::DebugConsoleView* view = nullptr;
    scene.Build([&](Scene& s) {
        GameObject& root = s.CreateObject("console");
        root.AddComponent<ui::RectTransform>();
        root.AddComponent<ui::Canvas>();
        GameObject& panel = s.CreateObject("panel", &root.GetTransform());
        panel.AddComponent<ui::RectTransform>().SetSizeDelta({984, 1040});
        GameObject& text = s.CreateObject("text", &panel.GetTransform());
        text.AddComponent<ui::RectTransform>().SetSizeDelta({920, 820});
        auto& label = text.AddComponent<ui::Text>();
        label.SetFontSize(32);
        label.SetAlignment(ui::TextAnchor::LowerLeft);
        view = &root.AddComponent<hexfall::DebugConsoleView>();
        view->showLog = false;
        view->consoleText = &label;
        view->consoleContainer = &panel;
    });
    host.RunFrame();
    view->consoleContainer->SetActive(true);
    for (int i = 0; i < 100; ++i)
        view->DisplayMessage("warming up the console " + std::to_string(i));
    int n = 0;
    for (auto _ : state) {
        view->DisplayMessage("ReceivedAdAvailableStatus location : continue_iv status : " +
                             std::to_string(++n));
    }
}
BENCHMARK(BM_ConsoleMessage)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// A frame's burst of game log lines (start-up logs about twenty in a few frames): shown together
// at the next frame.
void BM_ConsoleLogBurst(benchmark::State& state) {
    Host host;
    Scene& scene = host.GetScene();
    scene.AddSystem<InputSystem>(std::make_unique<ScriptedInputSource>());
    scene.AddSystem<RenderSystem>(scene).SetPresentEnabled(false);
    scene.AddSystem<ui::UISystem>(scene);
    hexfall::DebugConsoleView* view = nullptr;
    scene.Build([&](Scene& s) {
        GameObject& root = s.CreateObject("console");
        root.AddComponent<ui::RectTransform>();
        root.AddComponent<ui::Canvas>();
        GameObject& panel = s.CreateObject("panel", &root.GetTransform());
        panel.AddComponent<ui::RectTransform>().SetSizeDelta({984, 1040});
        GameObject& text = s.CreateObject("text", &panel.GetTransform());
        text.AddComponent<ui::RectTransform>().SetSizeDelta({920, 820});
        auto& label = text.AddComponent<ui::Text>();
        label.SetFontSize(32);
        view = &root.AddComponent<hexfall::DebugConsoleView>();
        view->consoleText = &label;
        view->consoleContainer = &panel;
    });
    host.RunFrame();
    view->consoleContainer->SetActive(true);
    const int lines = static_cast<int>(state.range(0));
    long n = 0;
    for (auto _ : state) {
        for (int i = 0; i < lines; ++i) engine::Log::Debug("play delay delegate callback {0}", ++n);
        view->Update();
    }
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_ConsoleLogBurst)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
