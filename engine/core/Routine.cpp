/*
 * Each wait suspends its frame and records in the shared RoutineState what to resume and when;
 * nothing here resumes a frame itself. A nested routine writes to the state of the one awaiting
 * it, so if A awaits B, current goes from A to B and back to A when B ends.
 */
#include "engine/core/Routine.h"

namespace engine {

void Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    // A stored error skips the parent, so the whole routine finishes even when a nested one threw.
    if (p.parent && p.state && !p.state->error) {
        p.state->current = p.parent;
        p.state->transfer = true;
        return;
    }
    if (p.state) p.state->finished = true;
}

void Routine::WaitAwaiter::await_suspend(coro::coroutine_handle<> h) noexcept {
    if (!state) return;  // an unstarted routine awaiting: nothing resumes it, it is just destroyed
    state->current = h;
    state->wait = kind;
    // This is the length of the wait, such as 0.5, not a point in time.
    state->resumeAt = seconds;
}

void Routine::NestedAwaiter::await_suspend(coro::coroutine_handle<> parent) noexcept {
    promise_type& p = child.handle.promise();
    p.state = state;
    p.parent = parent;
    if (!state) return;  // an unstarted routine: nothing resumes it, it is just destroyed
    state->current = child.handle;
    state->transfer = true;
}

void Routine::promise_type::unhandled_exception() noexcept {
    // Runs before the final suspend, so FinalAwaiter already sees the error.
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
