#include "engine/render/SdlRuntime.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "engine/render/RenderLog.h"

namespace engine::render_detail {

SdlRuntime::SdlRuntime(bool video) {
    if (video) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = SDL_GetError();
            return;
        }
        videoStarted = true;
    }
    if (TTF_Init() == 0) {
        ttfStarted = true;
    } else {
        // Pictures still draw; labels are skipped (the font library says so once).
        LogLine(std::string("the font engine cannot start: ") + TTF_GetError());
    }
    // PNG support is built into SDL_image; a failed init only loses optional formats.
    IMG_Init(IMG_INIT_PNG);
    ok = true;
}

SdlRuntime::~SdlRuntime() {
    if (ttfStarted) TTF_Quit();
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace engine::render_detail
