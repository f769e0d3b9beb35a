#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/log/Log.h"

namespace engine {

namespace {
// Frame times are sums of float-sized steps; a wait that is due within this margin is due.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

RoutineScheduler::~RoutineScheduler() {
    for (auto& s : states) {
        if (s->root) s->root.destroy();
    }
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    auto state = std::make_unique<State>();
    state->id = ++nextId;
    state->owner = owner;
    state->root = h;
    state->current = h;
    state->scheduler = this;
    h.promise().state = state.get();
    State& s = *state;
    states.push_back(std::move(state));
    if (owner) ++owner->routineCount;
    Resume(s);
    if (s.root) return {s.id};
    return {};
}

void RoutineScheduler::Resume(State& s) {
    s.running = true;
    // Remember when the wait was asked for, so a wait issued now never resumes in this stage.
    do {
        s.transfer = false;
        s.current.resume();
    } while (s.transfer);
    s.running = false;
    if (s.wait == detail::WaitKind::Seconds) {
        s.resumeAt += clock.PreciseTime();
    } else if (s.wait == detail::WaitKind::RealSeconds) {
        s.resumeAt += clock.UnscaledTime();
    }
    s.waitFrame = clock.FrameCount();
    if (s.error) {
        try {
            std::rethrow_exception(s.error);
        } catch (const std::exception& e) {
            Log::Error("routine stopped by an exception: {0}", e.what());
        } catch (...) {
            Log::Error("routine stopped by an unknown exception");
        }
        s.finished = true;
    }
    if (s.finished || s.stopRequested) Finish(s);
}

void RoutineScheduler::Finish(State& s) {
    if (!s.root) return;
    if (s.running) {
        s.stopRequested = true;  // destroyed once it suspends
        return;
    }
    auto root = std::exchange(s.root, {});
    s.current = {};
    s.finished = true;
    if (s.owner) --s.owner->routineCount;
    root.destroy();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle) return;
    for (auto& s : states) {
        if (s->id == handle.id) {
            Finish(*s);
            return;
        }
    }
}

void RoutineScheduler::StopAll(const Component* owner) {
    if (owner && owner->routineCount == 0) return;
    for (auto& s : states) {
        if (s->owner == owner && s->root) Finish(*s);
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    for (const auto& s : states) {
        if (s->id == handle.id) return static_cast<bool>(s->root);
    }
    return false;
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(
        std::count_if(states.begin(), states.end(), [](const auto& s) { return bool(s->root); }));
}

bool RoutineScheduler::Due(const State& s) const {
    if (!s.root || s.running || s.waitFrame >= clock.FrameCount()) return false;
    switch (s.wait) {
        case detail::WaitKind::Seconds:
            return clock.PreciseTime() + kTimeEpsilon >= s.resumeAt;
        case detail::WaitKind::RealSeconds:
            return static_cast<double>(clock.UnscaledTime()) + kTimeEpsilon >= s.resumeAt;
        case detail::WaitKind::NextFrame:
            return true;
        default:
            return false;
    }
}

void RoutineScheduler::ResumeTimed() {
    ++resuming;
    // Routines started during this pass were run already and are not resumed again.
    const std::size_t count = states.size();
    for (std::size_t i = 0; i < count; ++i) {
        State& s = *states[i];
        if (Due(s)) Resume(s);
    }
    --resuming;
    Compact();
}

void RoutineScheduler::ResumeEndOfFrame() {
    ++resuming;
    const std::size_t count = states.size();
    for (std::size_t i = 0; i < count; ++i) {
        State& s = *states[i];
        // Each routine is resumed at most once a pass, so one that waits for the end of the
        // frame again from here waits for the next frame's end.
        if (s.root && !s.running && s.wait == detail::WaitKind::EndOfFrame) Resume(s);
    }
    --resuming;
    Compact();
}

void RoutineScheduler::Compact() {
    if (resuming > 0) return;
    states.erase(
        std::remove_if(states.begin(), states.end(), [](const auto& s) { return !s->root; }),
        states.end());
}

}  // namespace engine
