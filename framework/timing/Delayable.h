#pragma once
// A helper component that runs a callback once after a delay, or repeatedly at an interval.
// Callers attach a fresh helper to an object that outlives the wait and forget it: after a
// delayed callback has run the helper removes itself. Interval helpers stay until destroyed.

#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace Vellum {

class Delayable : public engine::Component {
public:
    using DelayDelegate = std::function<void()>;
    /// Returns true to stop the interval at once.
    using IntervalDelegate = std::function<bool()>;

    /// Runs `delayDelegate` after `delay` seconds of frame time (at once, inside this call, when
    /// `delay` is exactly 0; the helper then stays attached). `description` names the callback
    /// in the log.
    void StartWithDelay(float delay, DelayDelegate delayDelegate, std::string description = {});
    /// Runs `intervalDel` every `interval` seconds; `endDel` after `maxIterations` runs
    /// (-1: no limit). An interval of exactly 0 runs each callback once, at once.
    void StartInterval(float interval, IntervalDelegate intervalDel, DelayDelegate endDel,
                       int maxIterations = -1);
    /// Cancels the running routine; the helper stays attached.
    void ClearDelay();
    bool IsWaiting() const;

    /// Attaches a new helper to `host` and starts the delay on it.
    static Delayable& StartWithDelay(engine::GameObject& host, float delay,
                                     DelayDelegate delayDelegate, std::string description = {});
    static Delayable& StartInterval(engine::GameObject& host, float interval,
                                    IntervalDelegate intervalDel, DelayDelegate endDel,
                                    int maxIterations = -1);

private:
    engine::Routine DelayRoutine(float delay, DelayDelegate delayDelegate, std::string description);
    engine::Routine IntervalRoutine(float interval, IntervalDelegate intervalDel,
                                    DelayDelegate endDel, int maxIterations);

    engine::RoutineHandle routine;
};

}  // namespace Vellum
