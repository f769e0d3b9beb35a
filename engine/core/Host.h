#pragma once
// Runs frames: owns the frame clock, the run's random generator and the scene, and calls the
// scene's stages in the one frame order used in the window and headless.

#include <cstdint>
#include <memory>

#include "engine/core/FrameClock.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"

namespace engine {

struct HostSettings {
    /// Fixed seconds per frame; headless runs use it so that a seed and an input replay the same.
    double fixedDeltaTime = 1.0 / 60.0;
    /// Measure real time between frames and sleep to the target frame rate (window mode).
    bool realTime = false;
    int targetFrameRate = 60;
    std::uint32_t seed = 1;
    /// Longest real frame step; a stall (debugger, window drag) is not simulated in one jump.
    double maxDeltaTime = 0.1;
};

class Host {
public:
    explicit Host(HostSettings settings = {});
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    Scene& GetScene() { return *scene; }
    FrameClock& Clock() { return clock; }
    Random& Rng() { return random; }
    const HostSettings& Settings() const { return settings; }

    void SetTargetFrameRate(int fps) { clock.SetTargetFrameRate(fps); }
    int TargetFrameRate() const { return clock.TargetFrameRate(); }

    /// One frame: input, Start, physics, Update, timed routines, LateUpdate, render,
    /// end-of-frame routines, release of destroyed objects.
    void RunFrame();
    void RunFrames(long count);
    /// Frames until a quit is requested, or `maxFrames` (0: no limit) have run.
    void Run(long maxFrames = 0);

    void RequestQuit() { quitRequested = true; }
    bool QuitRequested() const { return quitRequested; }

    void SetApplicationFocus(bool focused);
    void SetApplicationPause(bool paused);

private:
    double NextDeltaTime();

    HostSettings settings;
    FrameClock clock;
    Random random;
    std::unique_ptr<Scene> scene;
    bool quitRequested = false;
    bool focused = true;
    bool paused = false;
    std::int64_t lastFrameNanos = 0;
};

}  // namespace engine
