/*
 * Runs callbacks through one coroutine per helper, whose handle is kept in routine. Both member
 * start methods cancel the previous wait first, then either call back inline for a zero time or
 * launch a coroutine. The static versions add a new component and forward to it, so waits on one
 * host don't cancel each other.
 */
#include "framework/timing/Delayable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"

namespace Vellum {

void Delayable::StartWithDelay(float delay, DelayDelegate delayDelegate, std::string description) {
    ClearDelay();
    if (delay == 0.0f) {
        delayDelegate();
        return;
    }
    // The callback and text move into the coroutine's by-value parameters, so they outlive this
    // call and last through the wait.
    routine = StartRoutine(DelayRoutine(delay, std::move(delayDelegate), std::move(description)));
}

void Delayable::StartInterval(float interval, IntervalDelegate intervalDel, DelayDelegate endDel,
                              int maxIterations) {
    ClearDelay();
    if (interval == 0.0f) {
        intervalDel();
        endDel();
        return;
    }
    routine = StartRoutine(
        IntervalRoutine(interval, std::move(intervalDel), std::move(endDel), maxIterations));
}

void Delayable::ClearDelay() {
    if (routine) StopRoutine(routine);
    routine = {};
}

bool Delayable::IsWaiting() const {
    return routine && GetScene().Routines().IsRunning(routine);
}

Delayable& Delayable::StartWithDelay(engine::GameObject& host, float delay,
                                     DelayDelegate delayDelegate, std::string description) {
    Delayable& helper = host.AddComponent<Delayable>();
    helper.StartWithDelay(delay, std::move(delayDelegate), std::move(description));
    return helper;
}

Delayable& Delayable::StartInterval(engine::GameObject& host, float interval,
                                    IntervalDelegate intervalDel, DelayDelegate endDel,
                                    int maxIterations) {
    Delayable& helper = host.AddComponent<Delayable>();
    helper.StartInterval(interval, std::move(intervalDel), std::move(endDel), maxIterations);
    return helper;
}

engine::Routine Delayable::DelayRoutine(float delay, DelayDelegate delayDelegate,
                                        std::string description) {
    co_await engine::WaitForSeconds{delay};
    // Cleared before the callback, so that IsWaiting is false inside it and a ClearDelay made
    // there doesn't stop the coroutine that is running.
    routine = {};
    engine::Log::Debug("play delay delegate {0}", description.empty() ? "callback" : description);
    delayDelegate();
    // Removes only this helper component: its object usually carries long-lived services.
    GetScene().Destroy(static_cast<engine::Component&>(*this));
}

engine::Routine Delayable::IntervalRoutine(float interval, IntervalDelegate intervalDel,
                                           DelayDelegate endDel, int maxIterations) {
    engine::Log::Debug("start interval routine every {0} s", interval);
    for (int i = 0;; ++i) {
        // Tested before each wait: a limit of 3 gives three waits and three runs, then endDel
        // right after the third. A limit of 0 goes straight to endDel.
        if (maxIterations != -1 && i >= maxIterations) {
            routine = {};
            endDel();
            co_return;
        }
        co_await engine::WaitForSeconds{interval};
        // A stop asked for by the callback skips endDel.
        if (intervalDel()) {
            routine = {};
            co_return;
        }
    }
}

}  // namespace Vellum
