#include "app/run/BrowserLoop.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include <emscripten.h>
#include <fmt/format.h>

#include "app/report/RunStatus.h"
#include "engine/core/Host.h"
#include "engine/input/SdlInputSource.h"
#include "engine/log/LineStamp.h"
#include "engine/render/RenderSystem.h"
#include "gameplay/GameManager.h"

// The page's side (web/shell.html): it shows progress and the final status, and writes the
// data folder back to the browser's storage.
EM_JS(void, hexfall_page_frame, (double frame, int drawn), {
    if (Module.onHexfallFrame) Module.onHexfallFrame(frame, drawn);
});
EM_JS(void, hexfall_page_awake, (int wanted), {
    if (Module.onHexfallAwake) Module.onHexfallAwake(!!wanted);
});
EM_JS(void, hexfall_page_done, (const char* status), {
    if (Module.onHexfallDone) Module.onHexfallDone(UTF8ToString(status));
});

EM_JS(void, hexfall_page_reload, (), {
    if (Module.onHexfallReload) Module.onHexfallReload();
});

// The page's touchcancel listener runs before SDL's, which reports the cancel as a lift.
extern "C" EMSCRIPTEN_KEEPALIVE void hexfall_touch_cancelled(double identifier) {
    engine::SdlInputSource::PostFingerCancel(static_cast<long long>(identifier));
}

namespace hexfall {

namespace {

// A stall (a hidden tab, a slow first frame) is not caught up in one burst.
constexpr double MAX_CATCH_UP_SECONDS = 0.1;
// In a run with a frame limit, frames run back to back for this long per callback, so that the
// page still paints and answers between them.
constexpr double LIMITED_RUN_SLICE_MS = 12.0;

struct Loop {
    engine::Host* host = nullptr;
    long frameLimit = 0;
    std::function<bool()> quitRequested;
    long frames = 0;
    double lastMs = 0.0;
    double owedSeconds = 0.0;
    bool awake = false;
    bool shown = false;  // the last frame run reached the screen
};

Loop loop;

/// One game frame; only a drawn one reaches the screen, the others move the game on the same.
bool RunOneFrame(bool drawn) {
    auto* render = loop.host->GetScene().GetSystem<engine::RenderSystem>();
    if (render) {
        render->SetDrawingEnabled(drawn);
        // The canvas keeps its picture while nothing is drawn: a still screen costs no drawing.
        render->GetRenderer().SetHoldBackUnchangedFrames(true);
    }
    loop.shown = false;
    engine::LineStamp::SetFrame(loop.host->Clock().FrameCount());
    loop.host->RunFrame();
    if (render) {
        render->SetDrawingEnabled(true);
        loop.shown = render->LastFrameShown();
    }
    ++loop.frames;
    return !loop.host->QuitRequested() && !loop.quitRequested() &&
           (loop.frameLimit <= 0 || loop.frames < loop.frameLimit);
}

void Finish() {
    emscripten_cancel_main_loop();
    if (loop.frameLimit > 0) {
        const std::string status = RunStatusLine(loop.host->GetScene(), loop.frames);
        fmt::print("{0}\n", status);
        std::fflush(stdout);
        hexfall_page_done(status.c_str());
    }
}

/// The screen stays on while a run or its revive offer is up; a pause or the home screen lets it
/// sleep.
void TellPageWhetherAwake() {
    const auto* game = loop.host->GetScene().FindObjectOfType<GameManager>(true);
    const bool awake = game && (game->State() == GameManager::STATE::PLAYING ||
                                game->State() == GameManager::STATE::GAMEOVER);
    if (awake == loop.awake) return;
    loop.awake = awake;
    hexfall_page_awake(awake ? 1 : 0);
}

/// The frames of one callback: all but the last run undrawn, so the picture costs the same
/// however far the game has to catch up.
bool RunFrames(int due) {
    bool going = true;
    for (int i = 1; going && i <= due; ++i) going = RunOneFrame(i == due);
    return going;
}

void OnAnimationFrame() {
    loop.shown = false;
    bool going = true;
    const double now = emscripten_get_now();
    if (loop.frameLimit > 0) {
        // Undrawn frames until the slice is used up, then one drawn frame.
        while (going && loop.frames + 1 < loop.frameLimit &&
               emscripten_get_now() - now < LIMITED_RUN_SLICE_MS)
            going = RunOneFrame(false);
        if (going) going = RunOneFrame(true);
    } else {
        const double step = loop.host->Settings().fixedDeltaTime;
        if (loop.lastMs > 0.0)
            loop.owedSeconds =
                std::min(loop.owedSeconds + (now - loop.lastMs) * 1e-3, MAX_CATCH_UP_SECONDS);
        else
            loop.owedSeconds = step;
        loop.lastMs = now;
        const int due = static_cast<int>(loop.owedSeconds / step);
        loop.owedSeconds -= due * step;
        going = RunFrames(due);
    }
    hexfall_page_frame(static_cast<double>(loop.frames), loop.shown ? 1 : 0);
    TellPageWhetherAwake();
    if (!going) Finish();
}

}  // namespace

void ReloadPage() {
    hexfall_page_reload();
}

void RunInBrowser(engine::Host& host, long frameLimit, std::function<bool()> quitRequested) {
    loop.host = &host;
    loop.frameLimit = frameLimit;
    loop.quitRequested = std::move(quitRequested);
    // Zero frames per second: the browser's animation frames pace the loop.
    emscripten_set_main_loop(&OnAnimationFrame, 0, 1);
    __builtin_unreachable();
}

}  // namespace hexfall
