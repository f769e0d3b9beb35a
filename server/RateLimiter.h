#pragma once
// Token buckets by name (a player key's hash, an address): each holds up to `burst` requests
// and refills at `perSecond`. The buckets live in this process only; several server processes
// each apply the limit to what reaches them. Full buckets are forgotten, so the table stays
// small.

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace hexfall::server {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    RateLimiter(double perSecond, double burst) : perSecond(perSecond), burst(burst) {}

    /// Takes one request from `name`'s bucket; false when it is empty.
    bool Allow(const std::string& name, Clock::time_point now = Clock::now());
    /// Seconds until `name` may send again (at least 1).
    int RetryAfterSeconds(const std::string& name, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double tokens;
        Clock::time_point at;
    };
    Bucket& Refilled(const std::string& name, Clock::time_point now);

    double perSecond;
    double burst;
    std::mutex mutex;
    std::unordered_map<std::string, Bucket> buckets;
};

}  // namespace hexfall::server
