// The UI's share of a frame: lay out, hit-test the pointer and record the draw list of a screen
// of panels with 20 rows each (an icon, a label, a button), next to 3,000 world objects the UI
// has to look past. 4 panels (about 250 elements) is a busy screen of the game; 20 is a stress
// case.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Host.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

using namespace engine;

class Idle : public Component {};

struct UiScene {
    explicit UiScene(int panels) {
        auto source = std::make_unique<ScriptedInputSource>();
        // Taken before the move: the input system then owns the source, so this pointer is good
        // only while that system lives.
        script = source.get();
        scene.AddSystem<InputSystem>(std::move(source));
        ui = &scene.AddSystem<ui::UISystem>(scene);
        ui->SetScreenSize({540, 960});
        for (int i = 0; i < 3000; ++i) scene.CreateObject("world").AddComponent<Idle>();
        GameObject& canvas = scene.CreateObject("canvas");
        canvas.AddComponent<ui::RectTransform>();
        canvas.AddComponent<ui::Canvas>();
        // A panel adds 1 + 20 * 3 = 61 objects (row, icon and label per row), so with the canvas 4
        // panels make 245 and 20 make 1,221.
        for (int p = 0; p < panels; ++p) {
            // The panels share one place and size, so they lie on top of each other under the
            // pointer.
            GameObject& panel = Element(canvas, {0, 0}, {1000, 1800});
            panel.AddComponent<ui::Image>().SetColor({0.1f, 0.1f, 0.2f, 0.3f});
            auto& column = panel.AddComponent<ui::VerticalLayoutGroup>();
            column.SetChildControlWidth(true);
            column.SetChildControlHeight(true);
            for (int r = 0; r < 20; ++r) {
                // Size zero is only a start: the column is set to control its children's width and
                // height.
                GameObject& row = Element(panel, {0, 0}, {0, 0});
                row.AddComponent<ui::Image>();
                row.AddComponent<ui::Button>();
                Element(row, {-400, 0}, {60, 60}).AddComponent<ui::Image>();
                auto& label = Element(row, {0, 0}, {600, 60}).AddComponent<ui::Text>();
                label.SetText("row " + std::to_string(r));
                // Takes the label out of the pointer test, so it does not cover its row's button.
                label.SetRaycastTarget(false);
            }
        }
    }
    GameObject& Element(GameObject& parent, Vec2 position, Vec2 size) {
        GameObject& o = scene.CreateObject("e", &parent.GetTransform());
        auto& rect = o.AddComponent<ui::RectTransform>();
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        return o;
    }

    Host host;
    // Must stay below the host: members are initialized in declaration order, and this reference
    // is taken from it.
    Scene& scene = host.GetScene();
    ScriptedInputSource* script = nullptr;
    ui::UISystem* ui = nullptr;
};

void BM_UiInputStage(benchmark::State& state) {
    UiScene s(static_cast<int>(state.range(0)));
    // One untimed frame comes first, so start-up work is not counted in the loop.
    s.host.RunFrame();
    for (auto _ : state) {
        // The middle of the 540 x 960 screen, set again before each poll reads the pointer.
        s.script->Hover({270, 480});
        s.ui->PollInput();
        benchmark::DoNotOptimize(s.ui->IsPointerOverUI());
    }
}
BENCHMARK(BM_UiInputStage)->Arg(4)->Arg(20)->Unit(benchmark::kMicrosecond);

void BM_UiDrawList(benchmark::State& state) {
    UiScene s(static_cast<int>(state.range(0)));
    s.host.RunFrame();
    for (auto _ : state) {
        // Handing the count to DoNotOptimize keeps the compiler from discarding the result.
        benchmark::DoNotOptimize(s.ui->BuildDrawList().Commands().size());
    }
    state.counters["commands"] = static_cast<double>(s.ui->DrawList().Commands().size());
}
BENCHMARK(BM_UiDrawList)->Arg(4)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
