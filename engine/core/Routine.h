#pragma once
// Timed routines: C++20 coroutines owned by a component. Inside one, `co_await` a wait:
//   co_await WaitForSeconds{0.5f};   // scaled frame time
//   co_await WaitForRealSeconds{1};  // unscaled time (still frame-driven)
//   co_await NextFrame{};
//   co_await EndOfFrame{};
//   co_await OtherRoutine();         // runs a nested routine to its end
// Starting one runs it to its first wait inside the call that starts it. Stopping one destroys
// its frame (and the frames of the routines it awaits).

#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/Coroutine.h"

namespace engine {

class Component;
class RoutineScheduler;

struct WaitForSeconds {
    float seconds = 0.0f;
};
struct WaitForRealSeconds {
    float seconds = 0.0f;
};
struct NextFrame {};
struct EndOfFrame {};

namespace detail {

enum class WaitKind { None, Seconds, RealSeconds, NextFrame, EndOfFrame };

/// Book-keeping of one started routine, owned by the scheduler.
struct RoutineState {
    std::uint64_t id = 0;
    Component* owner = nullptr;
    coro::coroutine_handle<> root;
    coro::coroutine_handle<> current;  // innermost frame, the one to resume
    WaitKind wait = WaitKind::None;
    double resumeAt = 0.0;
    long waitFrame = 0;
    bool running = false;
    /// `current` runs next, in the same resume: a nested routine starting, or the parent of one
    /// that ended. The scheduler resumes it, so no frame resumes another from its own stack and
    /// no target needs tail calls (the browser's WebAssembly runs without them).
    bool transfer = false;
    bool finished = false;
    bool stopRequested = false;
    std::exception_ptr error;
    RoutineScheduler* scheduler = nullptr;
};

}  // namespace detail

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        void await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct WaitAwaiter {
        detail::RoutineState* state;
        detail::WaitKind kind;
        double seconds;
        bool await_ready() const noexcept { return false; }
        void await_suspend(coro::coroutine_handle<> h) noexcept;
        void await_resume() const noexcept {}
    };

    struct NestedAwaiter;

    struct promise_type {
        detail::RoutineState* state = nullptr;
        coro::coroutine_handle<> parent;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        WaitAwaiter await_transform(WaitForSeconds w) noexcept;
        WaitAwaiter await_transform(WaitForRealSeconds w) noexcept;
        WaitAwaiter await_transform(NextFrame) noexcept;
        WaitAwaiter await_transform(EndOfFrame) noexcept;
        NestedAwaiter await_transform(Routine&& nested) noexcept;
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle) handle.destroy();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle) handle.destroy();
    }

    /// Hands the coroutine frame over to the scheduler.
    Handle Release() { return std::exchange(handle, {}); }

private:
    explicit Routine(Handle h) : handle(h) {}
    Handle handle;
};

/// Awaiting a routine runs it inside the awaiting one; the child frame is owned here.
struct Routine::NestedAwaiter {
    Routine child;
    detail::RoutineState* state;
    bool await_ready() const noexcept { return !child.handle || child.handle.done(); }
    void await_suspend(coro::coroutine_handle<> parent) noexcept;
    void await_resume() const noexcept {}
};

/// Identifies a started routine, for stopping it. Stale ids are ignored.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace engine
