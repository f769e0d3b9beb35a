#pragma once
// A bounded queue of replays waiting for their playback, and the worker threads that play
// them. When it is full a submission is refused at once (the caller answers 429 with a time to
// come back) rather than the queue growing.

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/Playback.h"

namespace hexfall::server {

class VerificationQueue {
public:
    using Verify = std::function<PlaybackResult(const std::string& replay)>;

    /// `workers` threads, up to `capacity` replays waiting besides those being played.
    VerificationQueue(int workers, std::size_t capacity, Verify verify);
    /// Lets the replays being played finish; those still waiting get a refusal.
    ~VerificationQueue();
    VerificationQueue(const VerificationQueue&) = delete;
    VerificationQueue& operator=(const VerificationQueue&) = delete;

    /// The playback's result to come, or nothing when the queue is full.
    std::optional<std::future<PlaybackResult>> Submit(std::string replay);
    std::size_t Waiting() const;
    /// Seconds until a submission sent now would likely find room.
    int RetryAfterSeconds() const;

private:
    struct Job {
        std::string replay;
        std::promise<PlaybackResult> result;
    };
    void Work();

    Verify verify;
    std::size_t capacity;
    int workerCount;
    mutable std::mutex mutex;
    std::condition_variable ready;
    std::deque<Job> jobs;
    bool stopping = false;
    /// Seconds the last playbacks took, smoothed.
    double averageSeconds = 1.0;
    std::vector<std::thread> workers;
};

}  // namespace hexfall::server
