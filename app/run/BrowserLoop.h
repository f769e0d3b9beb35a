#pragma once
// Hands the game's frames to the browser, which calls back once per animation frame of the page.
// Each callback runs the frames that are due at the host's fixed frame time, so a faster or
// slower display changes neither the game's speed nor its outcome, and nothing ever waits. Only
// the last frame of a callback is drawn: the others would never reach the screen. A drawn frame
// the same as the one on screen is not sent to WebGL either (a still screen draws nothing).

#include <functional>

namespace engine {
class Host;
}

namespace hexfall {

/// Never returns; the caller's locals stay alive while the page runs. With `frameLimit` > 0 the
/// frames run as fast as the page allows and, after the last one, the run's status line is
/// printed and handed to the page (the browser test reads it) and the loop stops.
/// `quitRequested` is asked after every frame.
/// Writes the data folder back to the browser's storage, then reloads the page.
void ReloadPage();

[[noreturn]] void RunInBrowser(engine::Host& host, long frameLimit,
                               std::function<bool()> quitRequested);

}  // namespace hexfall
