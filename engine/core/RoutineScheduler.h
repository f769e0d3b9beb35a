#pragma once
// Owns every running routine of a scene and resumes them at their points of the frame: time and
// next-frame waits after Update, end-of-frame waits after rendering.

#include <memory>
#include <vector>

#include "engine/core/FrameClock.h"
#include "engine/core/Routine.h"

namespace engine {

class RoutineScheduler {
public:
    explicit RoutineScheduler(const FrameClock& clock) : clock(clock) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Runs the routine to its first wait now; returns an empty handle if it already ended.
    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component* owner);
    bool IsRunning(RoutineHandle handle) const;

    /// Resumes routines whose time or next-frame wait is over (frame stage 5).
    void ResumeTimed();
    /// Resumes routines waiting for the end of this frame (frame stage 7).
    void ResumeEndOfFrame();

    std::size_t Count() const;
    const FrameClock& Clock() const { return clock; }

private:
    using State = detail::RoutineState;
    void Resume(State& s);
    void Finish(State& s);
    bool Due(const State& s) const;
    void Compact();

    const FrameClock& clock;
    std::vector<std::unique_ptr<State>> states;
    std::uint64_t nextId = 0;
    int resuming = 0;
};

}  // namespace engine
