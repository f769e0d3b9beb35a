#pragma once
// Replaces this program's operator new with one that can be told to fail the n-th allocation
// from now (FailAllocation), for sweeps that fail every allocation of an operation in turn.
// Include it in exactly one file of a test program of its own.

#include <cstdlib>
#include <new>

namespace test_allocation {

// Allocations left before the one that fails; negative while nothing is to fail.
inline long allocationsBeforeFailure = -1;
inline bool failed = false;

/// The `n`-th allocation from now (0: the next) throws std::bad_alloc.
inline void FailAllocation(long n) {
    failed = false;
    allocationsBeforeFailure = n;
}
/// No allocation fails any more; returns whether the chosen one failed.
inline bool StopFailing() {
    allocationsBeforeFailure = -1;
    return failed;
}

inline void* Allocate(std::size_t size) {
    if (allocationsBeforeFailure == 0) {
        allocationsBeforeFailure = -1;
        failed = true;
        throw std::bad_alloc();
    }
    if (allocationsBeforeFailure > 0) --allocationsBeforeFailure;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace test_allocation

void* operator new(std::size_t size) {
    return test_allocation::Allocate(size);
}
void* operator new[](std::size_t size) {
    return test_allocation::Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
