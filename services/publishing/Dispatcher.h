#pragma once
// Moves the publishing library's callbacks onto the main thread. The library calls back on its
// own threads; there the bridge only appends an action to this queue, under one lock held for
// that single append. The owner of the bridge drains the queue on the main thread once per
// frame, so every result reaches the game in the order the callbacks arrived.
//
// The queue and its lock live for the whole process (they are never destroyed, so a library
// thread that calls back while the process exits finds them intact).

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>

namespace DizedavedaVEV {

class Dispatcher {
public:
    Dispatcher() = delete;

    using Action = std::function<void()>;
    /// Shared so that the argument-less callbacks can queue one cached action again and again.
    using ActionPtr = std::shared_ptr<const Action>;

    /// Any thread. A null action is ignored.
    static void Enqueue(ActionPtr e);
    static void Enqueue(Action e);
    /// Any thread. The oldest action, or null when the queue is empty.
    static ActionPtr Dequeue();
    /// Main thread: runs actions until the queue is empty, an action queued meanwhile included.
    /// An action that throws leaves the ones after it queued for the next drain.
    static void Update();
    /// Actions waiting.
    static std::size_t Count();
    /// Blocks until an action is waiting or `limit` has passed; true when one is waiting.
    /// For a caller with nothing to do until the library answers (a test, a lockstep wait).
    static bool WaitForAction(std::chrono::milliseconds limit);
    /// Drops every waiting action (a fresh process state for tests).
    static void Clear();
};

}  // namespace DizedavedaVEV
