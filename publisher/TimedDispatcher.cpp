#include "publisher/TimedDispatcher.h"

#include <vector>

#if defined(__linux__)
#include <pthread.h>
#endif

namespace publisher {

TimedDispatcher::~TimedDispatcher() {
    Stop();
    // A stop requested from a task leaves the thread to finish on its own; collect it here.
    if (worker.joinable()) worker.join();
}

bool TimedDispatcher::Start() {
    std::unique_lock lock(mutex);
    if (worker.joinable() && !stopping) {
        paused = false;
        return true;
    }
    if (worker.joinable()) {
        if (workerId == std::this_thread::get_id()) return false;
        // The previous worker was stopped from one of its own tasks and may still be finishing.
        std::thread previous = std::move(worker);
        lock.unlock();
        previous.join();
        lock.lock();
    }
    items.clear();
    stopping = false;
    paused = false;
    worker = std::thread([this] { Run(); });
    return true;
}

void TimedDispatcher::Stop() {
    std::thread finished;
    {
        std::lock_guard lock(mutex);
        stopping = true;
        items.clear();
        if (!worker.joinable() || workerId == std::this_thread::get_id()) {
            wake.notify_all();
            return;
        }
        finished = std::move(worker);
    }
    wake.notify_all();
    finished.join();
}

void TimedDispatcher::Post(std::chrono::milliseconds delay, std::uint64_t tag, Task task) {
    {
        std::lock_guard lock(mutex);
        if (stopping || !worker.joinable()) return;
        // While paused the clock stands still at the moment of pausing.
        const Clock::time_point now = paused ? pausedAt : Clock::now();
        items.emplace(Key{now + delay, nextSequence++}, Item{tag, std::move(task)});
    }
    wake.notify_all();
}

void TimedDispatcher::Cancel(std::uint64_t tag) {
    std::lock_guard lock(mutex);
    for (auto it = items.begin(); it != items.end();) {
        it = it->second.tag == tag ? items.erase(it) : std::next(it);
    }
}

void TimedDispatcher::Pause() {
    std::lock_guard lock(mutex);
    if (paused) return;
    paused = true;
    pausedAt = Clock::now();
}

void TimedDispatcher::Resume() {
    {
        std::lock_guard lock(mutex);
        if (!paused) return;
        paused = false;
        const Clock::duration shift = Clock::now() - pausedAt;
        std::map<Key, Item> shifted;
        for (auto& [key, item] : items) {
            shifted.emplace(Key{key.first + shift, key.second}, std::move(item));
        }
        items = std::move(shifted);
    }
    wake.notify_all();
}

bool TimedDispatcher::Running() const {
    std::lock_guard lock(mutex);
    return worker.joinable() && !stopping;
}

void TimedDispatcher::Run() {
#if defined(__linux__)
    // Named so that debuggers, profilers and tests can tell the worker from the host's threads.
    pthread_setname_np(pthread_self(), "publisher");
#endif
    std::unique_lock lock(mutex);
    workerId = std::this_thread::get_id();
    while (!stopping) {
        if (paused || items.empty()) {
            wake.wait(lock);
            continue;
        }
        auto first = items.begin();
        const Clock::time_point due = first->first.first;
        if (Clock::now() < due) {
            wake.wait_until(lock, due);
            continue;
        }
        Task task = std::move(first->second.task);
        items.erase(first);
        lock.unlock();
        task();
        // Captures of the task die outside the lock too.
        task = nullptr;
        lock.lock();
    }
    workerId = std::thread::id();
}

}  // namespace publisher
