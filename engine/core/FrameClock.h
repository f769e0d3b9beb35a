#pragma once
// Frame time of the running scene. The host advances it once per frame; components read it
// through their scene and never look at the wall clock.

namespace engine {

class FrameClock {
public:
    /// Seconds of scaled game time since the previous frame.
    float DeltaTime() const { return static_cast<float>(deltaTime); }
    float UnscaledDeltaTime() const { return static_cast<float>(unscaledDeltaTime); }
    /// Seconds of scaled game time since the scene started.
    float Time() const { return static_cast<float>(time); }
    double PreciseTime() const { return time; }
    float UnscaledTime() const { return static_cast<float>(unscaledTime); }
    /// Frames begun since start; the first frame is frame 1.
    long FrameCount() const { return frameCount; }
    float TimeScale() const { return timeScale; }
    void SetTimeScale(float scale) { timeScale = scale < 0.0f ? 0.0f : scale; }
    /// Frames per second the host paces a window run to; components may ask for another.
    int TargetFrameRate() const { return targetFrameRate; }
    void SetTargetFrameRate(int fps) { targetFrameRate = fps > 0 ? fps : 60; }

    /// Starts the next frame with `unscaledSeconds` of real (or fixed) time elapsed.
    void BeginFrame(double unscaledSeconds) {
        unscaledDeltaTime = unscaledSeconds;
        deltaTime = unscaledSeconds * timeScale;
        unscaledTime += unscaledSeconds;
        time += deltaTime;
        ++frameCount;
    }

private:
    double deltaTime = 0.0;
    double unscaledDeltaTime = 0.0;
    double time = 0.0;
    double unscaledTime = 0.0;
    long frameCount = 0;
    float timeScale = 1.0f;
    int targetFrameRate = 60;
};

}  // namespace engine
