/*
 * Gets one time step per frame, lets the optional filter change it, hands it to the clock and then
 * drives the scene through its stages. A quit request is checked between frames, so the frame that
 * raises it still runs to its release stage. Focus and pause changes go to the scene at once,
 * outside that order.
 */
#include "engine/core/Host.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace engine {

namespace {
std::int64_t NowNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

Host::Host(HostSettings settings)
    : settings(settings), random(Random::StreamSeed(settings.seed, RandomStream::Gameplay)), scene(std::make_unique<Scene>(clock, random)) {
    clock.SetTargetFrameRate(settings.targetFrameRate);
    scene->SetRunSeed(settings.seed);
}

Host::~Host() {
    scene.reset();
}

double Host::NextDeltaTime() {
    if (!settings.realTime) return settings.fixedDeltaTime;
    const double target = 1.0 / std::max(1, clock.TargetFrameRate());
    std::int64_t now = NowNanos();
    if (lastFrameNanos == 0) {
        lastFrameNanos = now;
        return target;
    }
    double elapsed = static_cast<double>(now - lastFrameNanos) * 1e-9;
    if (elapsed < target) {
        std::this_thread::sleep_for(std::chrono::duration<double>(target - elapsed));
        // The sleep may overrun, so the step is measured again rather than taken as the target.
        now = NowNanos();
        elapsed = static_cast<double>(now - lastFrameNanos) * 1e-9;
    }
    // Moving the mark to now drops whatever the cap cuts off: a 2 s stall returns 0.1 by default,
    // and the other 1.9 s are not carried into the next frame.
    lastFrameNanos = now;
    return std::min(elapsed, settings.maxDeltaTime);
}

void Host::RunFrame() {
    double step = NextDeltaTime();
    if (frameTimeFilter) step = frameTimeFilter(step);
    clock.BeginFrame(step);
    Scene& s = *scene;
    s.PollInput();
    s.RunStarts();
    s.StepPhysics(clock.DeltaTime());
    s.RunUpdates();
    s.ResumeTimedRoutines();
    s.RunLateUpdates();
    s.Render();
    s.ResumeEndOfFrameRoutines();
    s.ReleaseDestroyed();
}

void Host::RunFrames(long count) {
    for (long i = 0; i < count && !quitRequested; ++i) RunFrame();
}

void Host::Run(long maxFrames) {
    // A negative limit also means no limit, whereas RunFrames runs nothing for a negative count.
    for (long i = 0; !quitRequested && (maxFrames <= 0 || i < maxFrames); ++i) RunFrame();
}

void Host::SetApplicationFocus(bool value) {
    if (focused == value) return;
    focused = value;
    scene->BroadcastFocus(value);
}

void Host::SetApplicationPause(bool value) {
    if (paused == value) return;
    paused = value;
    scene->BroadcastPause(value);
}

}  // namespace engine
