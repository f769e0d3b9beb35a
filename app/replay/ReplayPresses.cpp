/*
 * Presses recorded buttons once their frame has come, finding each by its place in the scene's
 * list, which must be the order the recorder numbered them in.
 */
#include "app/replay/ReplayPresses.h"

#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"

namespace hexfall {

void ReplayPresses::Update() {
    const long frame = Clock().FrameCount();
    if (next >= presses.size() || presses[next].frame > frame) return;
    const std::vector<engine::ui::Button*> buttons =
        GetScene().FindObjectsOfType<engine::ui::Button>(true);
    for (; next < presses.size() && presses[next].frame <= frame; ++next) {
        // A negative number turns into a huge one in this cast, so the range check below catches
        // it too.
        const auto at = static_cast<std::size_t>(presses[next].button);
        if (at >= buttons.size()) {
            engine::Log::Warning("replay: frame {0} presses button {1} of {2}; it is not there",
                                 frame, at, buttons.size());
            continue;
        }
        // A press on a button that is not interactable is dropped, not held for a later frame.
        if (buttons[at]->IsInteractable()) buttons[at]->Press();
    }
}

}  // namespace hexfall
