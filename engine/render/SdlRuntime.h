#pragma once
// Module-private: reference-counted start-up of the SDL parts rendering needs. The video
// subsystem is only started for a real window; headless software rendering needs none of it.

#include <string>

namespace engine::render_detail {

class SdlRuntime {
public:
    /// Starts SDL_ttf and SDL_image, plus SDL video when `video` is true. Check Ok() afterwards;
    /// only video failing makes it not ok (without fonts, labels are skipped).
    explicit SdlRuntime(bool video);
    ~SdlRuntime();
    SdlRuntime(const SdlRuntime&) = delete;
    SdlRuntime& operator=(const SdlRuntime&) = delete;

    bool Ok() const { return ok; }
    const std::string& Error() const { return error; }

private:
    bool videoStarted = false;
    bool ttfStarted = false;
    bool ok = false;
    std::string error;
};

}  // namespace engine::render_detail
