/*
 * Fetches and starts the frame rate counter in Awake, then copies its average into the text on
 * each Update.
 */
#include "debug/FpsCanvas.h"

#include <fmt/format.h>

#include "debug/AverageFpsCounter.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Text.h"

namespace hexfall {

void FpsCanvas::Awake() {
    avgFpsCounter = GetGameObject().GetComponent<hexfall::AverageFpsCounter>();
    if (hexfall::AverageFpsCounter* counter = avgFpsCounter.GetLive())
        counter->DoStart();
    else
        engine::Log::Error("FpsCanvas on \"{0}\" has no AverageFpsCounter", GetGameObject().Name());
}

void FpsCanvas::Update() {
    hexfall::AverageFpsCounter* counter = avgFpsCounter.GetLive();
    engine::ui::Text* text = fpsText.GetLive();
    // If either handle is no longer live, the frame is skipped and the label keeps its last text.
    if (!counter || !text) return;
    text->SetText(Label(counter->AvgFPS()));
}

std::string FpsCanvas::Label(float avgFps) {
    return fmt::format("FPS : {0:.1f}", avgFps);
}

}  // namespace hexfall
