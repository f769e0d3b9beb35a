#include "debug/AverageFpsCounter.h"

#include "engine/core/FrameClock.h"

namespace hexfall {

void AverageFpsCounter::Update() {
    // Real frame time: a paused game (time scale 0) still draws frames.
    if (started) CountFrame(Clock().UnscaledDeltaTime());
}

void AverageFpsCounter::CountFrame(float deltaTime) {
    framesCount += 1;
    totalTime += deltaTime;
    // A window of zero-length frames has no rate; the last one stands.
    if (totalTime > 0.0f) avgFps = 1.0f / (totalTime / static_cast<float>(framesCount));
    if (framesCount >= maxFpsCount) {
        totalTime = 0.0f;
        framesCount = 0;
    }
}

}  // namespace hexfall
