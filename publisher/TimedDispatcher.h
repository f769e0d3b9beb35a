#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace publisher {

/// A worker thread that runs posted tasks when their delay has passed, one at a time, in order of
/// due time and, for equal due times, in posting order. The browser has no threads: there the
/// browser's timers run the tasks on the main thread, between frames (TimedDispatcherTimers.cpp).
/// Tasks run without any lock of the dispatcher held, so a task may post, cancel or stop. Pausing
/// freezes the clock of every pending task; resuming shifts them by the time spent paused.
class TimedDispatcher {
public:
    using Clock = std::chrono::steady_clock;
    using Task = std::function<void()>;

    TimedDispatcher() = default;
    TimedDispatcher(const TimedDispatcher&) = delete;
    TimedDispatcher& operator=(const TimedDispatcher&) = delete;
    /// Stops and joins the worker; pending tasks are dropped.
    ~TimedDispatcher();

    /// Starts the worker when none runs; clears the paused state. False when called from the
    /// worker itself while it is stopping (a thread cannot replace itself).
    bool Start();
    /// Drops every pending task and stops the worker. Returns once the worker has finished,
    /// except when called from a task: then the worker ends as soon as that task returns.
    void Stop();

    /// Runs task after delay on the worker. tag groups tasks for Cancel (0 = no group).
    void Post(std::chrono::milliseconds delay, std::uint64_t tag, Task task);
    /// Drops the pending tasks posted with tag; a task already running finishes.
    void Cancel(std::uint64_t tag);

    void Pause();
    void Resume();

    bool Running() const;

private:
    struct Item {
        std::uint64_t tag = 0;
        Task task;
    };
    // Ordered by due time, then by posting sequence.
    using Key = std::pair<Clock::time_point, std::uint64_t>;

    void Run();
#if defined(__EMSCRIPTEN__)
    static void OnTimer(void* self);
    void ArmTimer();
    long timerId = 0;
    bool started = false;
    bool running = false;
#endif

    mutable std::mutex mutex;
    std::condition_variable wake;
    std::map<Key, Item> items;
    std::uint64_t nextSequence = 0;
    bool stopping = false;
    bool paused = false;
    Clock::time_point pausedAt;
    std::thread::id workerId;
    std::thread worker;
};

}  // namespace publisher
