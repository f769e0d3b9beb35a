#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace publisher_test {

/// One callback received from the library: its name, its string argument and its integer
/// arguments in order.
struct Callback {
    std::string name;
    std::string text;
    int first = 0;
    int second = 0;

    bool operator==(const Callback&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Callback& callback);

/// Everything the library called back, in arrival order, with the calling thread. Filled by
/// plain C callbacks (the library takes no user pointer), so there is one log per process.
class CallbackLog {
public:
    static CallbackLog& Instance();

    void Add(Callback callback);
    void Clear();
    std::vector<Callback> Callbacks() const;
    std::vector<std::thread::id> Threads() const;

    /// Waits until the log holds a callback satisfying match; false on timeout.
    bool WaitFor(const std::function<bool(const Callback&)>& match,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10));
    bool WaitForName(const std::string& name,
                     std::chrono::milliseconds timeout = std::chrono::seconds(10));
    bool WaitForCount(std::size_t count,
                      std::chrono::milliseconds timeout = std::chrono::seconds(10));

    /// Runs in place of the log's own work for the next SDKReady only (the library's worker
    /// calls it), so a test can call the library from inside a callback.
    void OnNextReady(std::function<void()> action);
    std::function<void()> TakeReadyAction();

private:
    mutable std::mutex mutex;
    std::condition_variable changed;
    std::vector<Callback> callbacks;
    std::vector<std::thread::id> threads;
    std::function<void()> readyAction;
};

/// C callbacks that write into the log, one per registration entry point.
void RecordSDKReady();
void RecordAdWillDisplay(const char* location, int32_t adType);
void RecordAdWillNotDisplay(const char* location, int32_t reason, int32_t adType);
void RecordAdWasClosed(const char* location, int32_t adType);
void RecordAdReward(const char* location);
void RecordBannerWillExpand();
void RecordBannerWasMinimized();
void RecordReceivedAdAvailableStatus(const char* location, int32_t status);
void RecordMoreFreeGamesStatusChanged(int32_t status);
void RecordOnError(int32_t code, const char* message);
void RecordLockOrientation(int32_t orientation);
void RecordRestoreOrientation();

}  // namespace publisher_test
