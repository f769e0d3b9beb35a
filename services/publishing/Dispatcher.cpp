/*
 * Keeps a process-wide first-in, first-out queue of actions behind one mutex. Any thread may
 * append; Update takes actions out one at a time and runs each on the calling thread, while
 * WaitForAction sleeps on the condition variable that Enqueue signals.
 */
#include "services/publishing/Dispatcher.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

namespace DizedavedaVEV {

namespace {

struct Queue {
    std::mutex s_lock;
    std::deque<Dispatcher::ActionPtr> s_events;
    std::condition_variable s_queued;
};

Queue& State() {
    // Deliberately never destroyed: see the header.
    static Queue* queue = new Queue();
    return *queue;
}

}  // namespace

void Dispatcher::Enqueue(ActionPtr e) {
    // Rejects both a null pointer and a pointer to an empty function, so Update can call whatever
    // it dequeues.
    if (!e || !*e) return;
    Queue& q = State();
    {
        std::lock_guard<std::mutex> hold(q.s_lock);
        q.s_events.push_back(std::move(e));
    }
    // Signalled after the lock is released, so a woken waiter does not immediately block on it.
    q.s_queued.notify_all();
}

void Dispatcher::Enqueue(Action e) {
    if (!e) return;
    Enqueue(std::make_shared<const Action>(std::move(e)));
}

Dispatcher::ActionPtr Dispatcher::Dequeue() {
    Queue& q = State();
    std::lock_guard<std::mutex> hold(q.s_lock);
    if (q.s_events.empty()) return nullptr;
    ActionPtr head = std::move(q.s_events.front());
    q.s_events.pop_front();
    return head;
}

void Dispatcher::Update() {
    // The lock is not held while an action runs, so actions may queue more.
    while (ActionPtr action = Dequeue()) (*action)();
}

std::size_t Dispatcher::Count() {
    Queue& q = State();
    std::lock_guard<std::mutex> hold(q.s_lock);
    return q.s_events.size();
}

bool Dispatcher::WaitForAction(std::chrono::milliseconds limit) {
    Queue& q = State();
    std::unique_lock<std::mutex> hold(q.s_lock);
    // The predicate covers spurious wakeups and returns at once when an action was queued before
    // the wait began.
    return q.s_queued.wait_for(hold, limit, [&q] { return !q.s_events.empty(); });
}

void Dispatcher::Clear() {
    Queue& q = State();
    // Declared outside the locked scope so the actions are destroyed after the lock is released; a
    // destructor that queued something would otherwise lock the same mutex again.
    std::deque<ActionPtr> dropped;
    {
        std::lock_guard<std::mutex> hold(q.s_lock);
        dropped.swap(q.s_events);
    }
}

}  // namespace DizedavedaVEV
