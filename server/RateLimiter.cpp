/*
 * Limits requests by name with token counts that refill over time. No timer runs: Refilled works
 * out the tokens from the time passed whenever a name is asked about. Allow then takes a token,
 * while RetryAfterSeconds only looks.
 */
#include "server/RateLimiter.h"

#include <algorithm>
#include <cmath>

namespace hexfall::server {

namespace {
constexpr std::size_t FORGET_ABOVE = 10000;
}  // namespace

// The caller must hold the mutex for as long as it uses the returned reference. A new name starts
// with a full bucket.
RateLimiter::Bucket& RateLimiter::Refilled(const std::string& name, Clock::time_point now) {
    if (buckets.size() > FORGET_ABOVE) {
        // A bucket that has refilled is the same as none.
        std::erase_if(buckets, [&](const auto& entry) {
            const double seconds = std::chrono::duration<double>(now - entry.second.at).count();
            return entry.second.tokens + seconds * perSecond >= burst;
        });
    }
    auto [it, added] = buckets.try_emplace(name, Bucket{burst, now});
    Bucket& b = it->second;
    if (!added) {
        const double seconds = std::chrono::duration<double>(now - b.at).count();
        b.tokens = std::min(burst, b.tokens + std::max(0.0, seconds) * perSecond);
        b.at = now;
    }
    return b;
}

bool RateLimiter::Allow(const std::string& name, Clock::time_point now) {
    std::lock_guard lock(mutex);
    Bucket& b = Refilled(name, now);
    if (b.tokens < 1.0) return false;
    b.tokens -= 1.0;
    return true;
}

int RateLimiter::RetryAfterSeconds(const std::string& name, Clock::time_point now) {
    std::lock_guard lock(mutex);
    const Bucket& b = Refilled(name, now);
    // With 0.25 tokens at 0.5 a second, 0.75 are lacking: 1.5 seconds, rounded up to 2.
    const double seconds = b.tokens >= 1.0 ? 0.0 : (1.0 - b.tokens) / perSecond;
    return std::max(1, static_cast<int>(std::ceil(seconds)));
}

}  // namespace hexfall::server
