/*
 * Keeps a process-wide record of the callbacks a library makes, so that a test thread can wait for
 * them and compare them. The plain C functions at the end pack their arguments into a Callback and
 * pass it to Add, which stores it with the calling thread's id and wakes waiters. Tests then block
 * in the WaitFor functions or copy the lists out. One mutex guards the callbacks, the thread ids
 * and the pending ready action.
 */
#include "tests/publisher/CallbackLog.h"

#include <cstdint>
#include <utility>

namespace publisher_test {

std::ostream& operator<<(std::ostream& out, const Callback& callback) {
    return out << callback.name << "(\"" << callback.text << "\", " << callback.first << ", "
               << callback.second << ")";
}

CallbackLog& CallbackLog::Instance() {
    static CallbackLog log;
    return log;
}

void CallbackLog::Add(Callback callback) {
    {
        // Both vectors grow under one lock, so index i in threads belongs to index i in callbacks.
        std::lock_guard lock(mutex);
        callbacks.push_back(std::move(callback));
        threads.push_back(std::this_thread::get_id());
    }
    // Notified after the lock is released, so a woken waiter can take the mutex at once.
    changed.notify_all();
}

void CallbackLog::Clear() {
    std::lock_guard lock(mutex);
    callbacks.clear();
    threads.clear();
    // An action that never ran must not fire in a later session.
    readyAction = nullptr;
}

std::vector<Callback> CallbackLog::Callbacks() const {
    std::lock_guard lock(mutex);
    return callbacks;
}

std::vector<std::thread::id> CallbackLog::Threads() const {
    std::lock_guard lock(mutex);
    return threads;
}

bool CallbackLog::WaitFor(const std::function<bool(const Callback&)>& match,
                          std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex);
    // The predicate is checked before the first sleep, so a callback logged earlier counts too.
    // match runs with the mutex held and must not call back into the log.
    return changed.wait_for(lock, timeout, [&] {
        for (const Callback& callback : callbacks) {
            if (match(callback)) return true;
        }
        return false;
    });
}

bool CallbackLog::WaitForName(const std::string& name, std::chrono::milliseconds timeout) {
    return WaitFor([&](const Callback& callback) { return callback.name == name; }, timeout);
}

bool CallbackLog::WaitForCount(std::size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, timeout, [&] { return callbacks.size() >= count; });
}

void CallbackLog::OnNextReady(std::function<void()> action) {
    std::lock_guard lock(mutex);
    readyAction = std::move(action);
}

std::function<void()> CallbackLog::TakeReadyAction() {
    std::lock_guard lock(mutex);
    return std::exchange(readyAction, nullptr);
}

namespace {
std::string Copy(const char* text) {
    // Building a std::string from null is undefined, and the marker keeps null distinct from an
    // empty string.
    return text != nullptr ? text : "<null>";
}
}  // namespace

void RecordSDKReady() {
    CallbackLog::Instance().Add({"SDKReady", "", 0, 0});
    // The action runs after SDKReady is logged and with the mutex free, so it may call Add itself.
    if (auto action = CallbackLog::Instance().TakeReadyAction()) action();
}
void RecordAdWillDisplay(const char* location, int32_t adType) {
    CallbackLog::Instance().Add({"AdWillDisplay", Copy(location), adType, 0});
}
void RecordAdWillNotDisplay(const char* location, int32_t reason, int32_t adType) {
    // The reason goes into first and the ad type into second, unlike the other ad callbacks, where
    // the type comes first.
    CallbackLog::Instance().Add({"AdWillNotDisplay", Copy(location), reason, adType});
}
void RecordAdWasClosed(const char* location, int32_t adType) {
    CallbackLog::Instance().Add({"AdWasClosed", Copy(location), adType, 0});
}
void RecordAdReward(const char* location) {
    CallbackLog::Instance().Add({"AdReward", Copy(location), 0, 0});
}
void RecordBannerWillExpand() {
    CallbackLog::Instance().Add({"BannerWillExpand", "", 0, 0});
}
void RecordBannerWasMinimized() {
    CallbackLog::Instance().Add({"BannerWasMinimized", "", 0, 0});
}
void RecordReceivedAdAvailableStatus(const char* location, int32_t status) {
    CallbackLog::Instance().Add({"ReceivedAdAvailableStatus", Copy(location), status, 0});
}
void RecordMoreFreeGamesStatusChanged(int32_t status) {
    CallbackLog::Instance().Add({"MoreFreeGamesStatusChanged", "", status, 0});
}
void RecordOnError(int32_t code, const char* message) {
    CallbackLog::Instance().Add({"OnError", Copy(message), code, 0});
}
void RecordLockOrientation(int32_t orientation) {
    CallbackLog::Instance().Add({"LockOrientation", "", orientation, 0});
}
void RecordRestoreOrientation() {
    CallbackLog::Instance().Add({"RestoreOrientation", "", 0, 0});
}

}  // namespace publisher_test
