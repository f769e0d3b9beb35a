/*
 * Builds the prefix of a log line from a time and a process-wide frame number.
 */
#include "engine/log/LineStamp.h"

#include <atomic>
#include <ctime>

#include <fmt/format.h>

namespace engine {

namespace {
// Relaxed access is enough, as the number stands alone and publishes no other data.
std::atomic<long> currentFrame{0};
}  // namespace

void LineStamp::SetFrame(long frame) {
    currentFrame.store(frame, std::memory_order_relaxed);
}

long LineStamp::Frame() {
    return currentFrame.load(std::memory_order_relaxed);
}

std::string LineStamp::Format(std::chrono::system_clock::time_point when, long frame) {
    using namespace std::chrono;
    // Rounding down keeps the milliseconds within 0 to 999 even before the epoch: -0.25 s gives
    // second -1 and 750 ms.
    const auto whole = floor<seconds>(when);
    const std::time_t secondsSinceEpoch = system_clock::to_time_t(whole);
    std::tm local{};
    // Fills a local buffer, so threads do not share a result.
    localtime_r(&secondsSinceEpoch, &local);
    const auto millis = duration_cast<milliseconds>(when - whole).count();
    return fmt::format("{0:02}:{1:02}:{2:02}.{3:03} f{4}", local.tm_hour, local.tm_min,
                       local.tm_sec, millis, frame);
}

std::string LineStamp::Now() {
    return Format(std::chrono::system_clock::now(), Frame());
}

}  // namespace engine
