#pragma once
// Input from the SDL event queue of a window: mouse (left button as touch 0), touch screen
// fingers, keyboard, text input, game controllers (opened as they are plugged in) and the
// window's quit, focus and minimise notices. It is the one
// place that drains the SDL event queue, so the window and the renderer must not poll it too.

#include <functional>
#include <memory>

#include "engine/input/InputSource.h"

namespace engine {

class SdlInputSource : public InputSource {
public:
    /// Window coordinates (origin top-left, y down) to game-view pixels (origin bottom-left,
    /// y up). The renderer knows the letterbox; without a mapping only the y axis is flipped,
    /// using the height of the window the event came from.
    using ViewMapping = std::function<Vec2(Vec2 windowPoint)>;

    explicit SdlInputSource(ViewMapping mapping = {});
    ~SdlInputSource() override;
    SdlInputSource(const SdlInputSource&) = delete;
    SdlInputSource& operator=(const SdlInputSource&) = delete;

    void SetViewMapping(ViewMapping mapping);
    /// Says through SDL's queue that the system took finger `fingerId` away (an incoming call,
    /// a system gesture): its contact ends as a cancel, and the lift SDL reports after it is
    /// ignored. For platforms whose SDL reports a cancelled finger as a lift (the browser's).
    static void PostFingerCancel(long long fingerId);
    void Poll(std::vector<InputEvent>& out) override;
    void SetTextInputActive(bool active) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
