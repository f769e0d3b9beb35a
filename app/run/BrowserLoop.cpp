#include "app/run/BrowserLoop.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include <emscripten.h>
#include <fmt/format.h>

#include "app/report/RunStatus.h"
#include "engine/core/Host.h"

// The page's side (web/shell.html): it shows progress and the final status, and writes the
// data folder back to the browser's storage.
EM_JS(void, hexfall_page_frame, (double frame), {
    if (Module.onHexfallFrame) Module.onHexfallFrame(frame);
});
EM_JS(void, hexfall_page_done, (const char* status), {
    if (Module.onHexfallDone) Module.onHexfallDone(UTF8ToString(status));
});

namespace hexfall {

namespace {

// A stall (a hidden tab, a slow first frame) is not caught up in one burst.
constexpr double MAX_CATCH_UP_SECONDS = 0.1;
constexpr int MAX_FRAMES_PER_CALLBACK = 4;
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
};

Loop loop;

bool RunOneFrame() {
    loop.host->RunFrame();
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

void OnAnimationFrame() {
    bool going = true;
    const double now = emscripten_get_now();
    if (loop.frameLimit > 0) {
        do {
            going = RunOneFrame();
        } while (going && emscripten_get_now() - now < LIMITED_RUN_SLICE_MS);
    } else {
        const double step = loop.host->Settings().fixedDeltaTime;
        if (loop.lastMs > 0.0)
            loop.owedSeconds =
                std::min(loop.owedSeconds + (now - loop.lastMs) * 1e-3, MAX_CATCH_UP_SECONDS);
        else
            loop.owedSeconds = step;
        loop.lastMs = now;
        for (int i = 0; going && i < MAX_FRAMES_PER_CALLBACK && loop.owedSeconds >= step; ++i) {
            loop.owedSeconds -= step;
            going = RunOneFrame();
        }
    }
    hexfall_page_frame(static_cast<double>(loop.frames));
    if (!going) Finish();
}

}  // namespace

void RunInBrowser(engine::Host& host, long frameLimit, std::function<bool()> quitRequested) {
    loop.host = &host;
    loop.frameLimit = frameLimit;
    loop.quitRequested = std::move(quitRequested);
    // Zero frames per second: the browser's animation frames pace the loop.
    emscripten_set_main_loop(&OnAnimationFrame, 0, 1);
    __builtin_unreachable();
}

}  // namespace hexfall
