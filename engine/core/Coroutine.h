#pragma once
// The one place the coroutine header is included: libc++ 13 (the browser build) still ships it
// as <experimental/coroutine>.

#if __has_include(<coroutine>) && !defined(HEXFALL_EXPERIMENTAL_COROUTINES)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
// Clang 14 warns at every coroutine that the experimental spelling is going away, but libc++ 13
// has no other. Not pushed: the warning comes where coroutines are defined, after this header.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
#endif
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#endif
