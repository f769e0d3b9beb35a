/*
 * Moves control between a routine, the routines it awaits and the scheduler. They share one state
 * record: a wait stores its kind, length and innermost frame there, and a nested routine receives
 * the same record from its parent. When a child ends, control passes straight back to the parent;
 * when the root ends, it returns to the code that called resume.
 */
#include "engine/core/Routine.h"

namespace engine {

coro::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    // After an error the parent is not resumed: the whole chain is marked finished, so an awaiting
    // routine cannot catch a child's exception.
    if (p.parent && p.state && !p.state->error) {
        p.state->current = p.parent;
        return p.parent;
    }
    if (p.state) p.state->finished = true;
    return coro::noop_coroutine();
}

void Routine::WaitAwaiter::await_suspend(coro::coroutine_handle<> h) noexcept {
    if (!state) return;  // an unstarted routine awaiting: nothing resumes it, it is just destroyed
    state->current = h;
    state->wait = kind;
    // This is still a duration; the scheduler adds the current time once the resume call has
    // returned.
    state->resumeAt = seconds;
}

coro::coroutine_handle<> Routine::NestedAwaiter::await_suspend(
    coro::coroutine_handle<> parent) noexcept {
    promise_type& p = child.handle.promise();
    // The child needs the state before it runs, since its own waits copy the pointer from its
    // promise.
    p.state = state;
    p.parent = parent;
    if (state) state->current = child.handle;
    return child.handle;
}

void Routine::promise_type::unhandled_exception() noexcept {
    if (state) state->error = std::current_exception();
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForSeconds w) noexcept {
    return {state, detail::WaitKind::Seconds, static_cast<double>(w.seconds)};
}
Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForRealSeconds w) noexcept {
    return {state, detail::WaitKind::RealSeconds, static_cast<double>(w.seconds)};
}
Routine::WaitAwaiter Routine::promise_type::await_transform(NextFrame) noexcept {
    return {state, detail::WaitKind::NextFrame, 0.0};
}
Routine::WaitAwaiter Routine::promise_type::await_transform(EndOfFrame) noexcept {
    return {state, detail::WaitKind::EndOfFrame, 0.0};
}
Routine::NestedAwaiter Routine::promise_type::await_transform(Routine&& nested) noexcept {
    return {std::move(nested), state};
}

}  // namespace engine
