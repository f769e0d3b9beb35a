#pragma once
// Runs frames: owns the frame clock, the run's random generator and the scene, and calls the
// scene's stages in the one frame order used in the window and headless.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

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

    /// Sees each frame's time step (fixed, or measured in a window run) before the frame runs
    /// and returns the step the frame takes: a replay keeps the steps of a window run and gives
    /// them back when it is played. Empty: the step is used as it is.
    using FrameTimeFilter = std::function<double(double seconds)>;
    void SetFrameTimeFilter(FrameTimeFilter filter) { frameTimeFilter = std::move(filter); }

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
    FrameTimeFilter frameTimeFilter;
};

}  // namespace engine
