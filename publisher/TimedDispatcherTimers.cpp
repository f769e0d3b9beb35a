// The browser's TimedDispatcher: no worker thread; one browser timer, armed for the earliest due
// task, runs the tasks on the main thread between frames. Ordering, cancelling and pausing behave
// as in the threaded dispatcher, so the ad network's callbacks come after the same delays.
#include "publisher/TimedDispatcher.h"

#include <algorithm>
#include <cmath>

#include <emscripten/eventloop.h>

namespace publisher {

TimedDispatcher::~TimedDispatcher() {
    Stop();
}

bool TimedDispatcher::Start() {
    if (started && !stopping) {
        paused = false;
        ArmTimer();
        return true;
    }
    // A task that stopped the dispatcher cannot restart it while it is still running.
    if (running && stopping) return false;
    items.clear();
    stopping = false;
    paused = false;
    started = true;
    return true;
}

void TimedDispatcher::Stop() {
    stopping = true;
    started = false;
    items.clear();
    ArmTimer();
}

void TimedDispatcher::Post(std::chrono::milliseconds delay, std::uint64_t tag, Task task) {
    if (stopping || !started) return;
    const Clock::time_point now = paused ? pausedAt : Clock::now();
    items.emplace(Key{now + delay, nextSequence++}, Item{tag, std::move(task)});
    ArmTimer();
}

void TimedDispatcher::Cancel(std::uint64_t tag) {
    for (auto it = items.begin(); it != items.end();) {
        it = it->second.tag == tag ? items.erase(it) : std::next(it);
    }
}

void TimedDispatcher::Pause() {
    if (paused) return;
    paused = true;
    pausedAt = Clock::now();
    ArmTimer();
}

void TimedDispatcher::Resume() {
    if (!paused) return;
    paused = false;
    const Clock::duration shift = Clock::now() - pausedAt;
    std::map<Key, Item> shifted;
    for (auto& [key, item] : items) {
        shifted.emplace(Key{key.first + shift, key.second}, std::move(item));
    }
    items = std::move(shifted);
    ArmTimer();
}

bool TimedDispatcher::Running() const {
    return started && !stopping;
}

void TimedDispatcher::Run() {
    running = true;
    while (started && !stopping && !paused && !items.empty()) {
        auto first = items.begin();
        if (Clock::now() < first->first.first) break;
        Task task = std::move(first->second.task);
        items.erase(first);
        task();
    }
    running = false;
}

void TimedDispatcher::ArmTimer() {
    if (timerId != 0) {
        emscripten_clear_timeout(timerId);
        timerId = 0;
    }
    if (running || stopping || paused || items.empty()) return;
    const auto wait =
        std::chrono::duration<double, std::milli>(items.begin()->first.first - Clock::now());
    timerId = emscripten_set_timeout(&TimedDispatcher::OnTimer,
                                     std::max(0.0, std::ceil(wait.count())), this);
}

void TimedDispatcher::OnTimer(void* self) {
    auto* dispatcher = static_cast<TimedDispatcher*>(self);
    dispatcher->timerId = 0;
    dispatcher->Run();
    dispatcher->ArmTimer();
}

}  // namespace publisher
