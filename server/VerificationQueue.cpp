/*
 * Hands replays from submitting threads to a fixed set of workers, each job carrying a promise
 * whose future the submitter gets. The mutex guards the jobs, the stop flag and the running
 * average, and is not held while a replay is played. On shutdown the workers take no more jobs,
 * and the destructor answers those left.
 */
#include "server/VerificationQueue.h"

#include <chrono>
#include <cmath>

namespace hexfall::server {

VerificationQueue::VerificationQueue(int workers, std::size_t capacity, Verify verify)
    : verify(std::move(verify)), capacity(capacity), workerCount(workers < 1 ? 1 : workers) {
    for (int i = 0; i < workerCount; ++i) this->workers.emplace_back([this] { Work(); });
}

VerificationQueue::~VerificationQueue() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    ready.notify_all();
    for (std::thread& t : workers) t.join();
    // With the workers joined no lock is needed; setting a value spares the waiting callers a
    // broken promise.
    for (Job& job : jobs) {
        PlaybackResult refused;
        refused.reason = "the server is shutting down";
        job.result.set_value(refused);
    }
}

std::optional<std::future<PlaybackResult>> VerificationQueue::Submit(std::string replay) {
    std::unique_lock lock(mutex);
    if (stopping || jobs.size() >= capacity) return std::nullopt;
    jobs.push_back({std::move(replay), {}});
    // Taken under the lock, because a worker may move the job out as soon as it is released.
    std::future<PlaybackResult> future = jobs.back().result.get_future();
    lock.unlock();
    ready.notify_one();
    return future;
}

std::size_t VerificationQueue::Waiting() const {
    std::lock_guard lock(mutex);
    return jobs.size();
}

int VerificationQueue::RetryAfterSeconds() const {
    std::lock_guard lock(mutex);
    // With 4 waiting, 2 workers and an average of 3 seconds this gives 3 * (4 / 2 + 1) = 9.
    const double seconds = averageSeconds * (static_cast<double>(jobs.size()) / workerCount + 1.0);
    return static_cast<int>(std::ceil(seconds < 1.0 ? 1.0 : seconds));
}

void VerificationQueue::Work() {
    for (;;) {
        std::unique_lock lock(mutex);
        ready.wait(lock, [this] { return stopping || !jobs.empty(); });
        if (stopping) return;
        Job job = std::move(jobs.front());
        jobs.pop_front();
        lock.unlock();
        const auto started = std::chrono::steady_clock::now();
        PlaybackResult result;
        try {
            result = verify(job.replay);
        } catch (const std::exception& e) {
            result.reason = std::string("the playback failed: ") + e.what();
        }
        const double took =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        job.result.set_value(std::move(result));
        lock.lock();
        // After an average of 1 second, a playback of 6 gives 0.8 + 1.2 = 2.
        averageSeconds = averageSeconds * 0.8 + took * 0.2;
    }
}

}  // namespace hexfall::server
