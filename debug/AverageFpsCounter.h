#pragma once
// Average frame rate over a window of frames, counted while started. When a window is full it
// starts over, and the average keeps its last value until the next frame is counted. Stopping
// and starting again continues the current window; nothing resets it between games.

#include "engine/core/Component.h"

namespace hexfall {

class AverageFpsCounter : public engine::Component {
public:
    /// Window length in frames (scene data).
    int maxFpsCount = 30;

    void DoStart() { started = true; }
    void DoStop() { started = false; }
    bool Started() const { return started; }
    /// Frames per second, averaged over the current window; 0 before the first counted frame.
    float AvgFPS() const { return avgFps; }

    void Update() override;
    /// Counts one frame that lasted `deltaTime` seconds (what Update does with the frame time).
    void CountFrame(float deltaTime);

private:
    float totalTime = 0.0f;
    int framesCount = 0;
    float avgFps = 0.0f;
    bool started = false;
};

}  // namespace hexfall
