/*
 * Carries the publishing library's callbacks from its threads to the game's listener on the main
 * thread. Each static handler packs its arguments into an action and puts it on the Dispatcher;
 * the listener is looked up only when that action runs. Callbacks with arguments go through Queue,
 * which builds a new action each time, while those without go through QueueCached, which reuses
 * one. The single piece of shared state is s_listener, which has no lock and relies on staying on
 * the main thread.
 */
#include "services/publishing/Listener.h"

#include <string>
#include <utility>

#include "services/publishing/Dispatcher.h"
#include "services/publishing/IPublishingListener.h"
#include "services/publishing/NativeApi.h"

namespace DizedavedaVEV {

namespace {

// Read and written on the main thread only: library threads never touch it.
IPublishingListener* s_listener = nullptr;

// Building a std::string from a null pointer is undefined, so null is turned into an empty string
// first.
std::string Copy(const char* text) {
    return text ? std::string(text) : std::string();
}

/// Queues the delivery `make()` builds for the main thread. Nothing may escape into the
/// library's thread, so a failure to capture or queue (out of memory) drops the callback.
template <class Make>
void Queue(Make&& make) noexcept {
    // make() runs inside the try because it copies strings and may throw; these functions are
    // noexcept, so an exception that got past the catch would end the process.
    try {
        // s_listener is read when the action runs, not when it is queued: a callback queued under
        // one listener and drained after SetListener goes to the new one, or nowhere if that is
        // null.
        Dispatcher::Enqueue([deliver = make()] {
            if (s_listener) deliver(*s_listener);
        });
    } catch (...) {
    }
}

/// The argument-less callbacks queue one cached action each.
template <void (IPublishingListener::*Operation)()>
void QueueCached() noexcept {
    try {
        // Each Operation instantiates its own function and so has its own static action. C++ makes
        // its first initialization thread-safe, and if that throws, the next call tries again.
        static const Dispatcher::ActionPtr cached = std::make_shared<const Dispatcher::Action>([] {
            if (s_listener) (s_listener->*Operation)();
        });
        // The same shared action may sit in the queue several times; it holds no arguments, so
        // each run simply calls the operation again.
        Dispatcher::Enqueue(cached);
    } catch (...) {
    }
}

}  // namespace

void Listener::RegisterCallbacks(const NativeApi& api) {
    api.DizedavedaVEV_Ostra_Set_Callback_SDKReady(&Listener::SDKReady);
    api.DizedavedaVEV_Ostra_Set_Callback_AdWillDisplay(&Listener::AdWillDisplay);
    api.DizedavedaVEV_Ostra_Set_Callback_AdWillNotDisplay(&Listener::AdWillNotDisplay);
    api.DizedavedaVEV_Ostra_Set_Callback_AdWasClosed(&Listener::AdWasClosed);
    api.DizedavedaVEV_Ostra_Set_Callback_AdReward(&Listener::AdReward);
    api.DizedavedaVEV_Ostra_Set_Callback_BannerWillExpand(&Listener::BannerWillExpand);
    api.DizedavedaVEV_Ostra_Set_Callback_BannerWasMinimized(&Listener::BannerWasMinimized);
    api.DizedavedaVEV_Ostra_Set_Callback_ReceivedAdAvailableStatus(
        &Listener::ReceivedAdAvailableStatus);
    api.DizedavedaVEV_Ostra_Set_Callback_MoreFreeGamesStatusChanged(
        &Listener::MoreFreeGamesStatusChanged);
    api.DizedavedaVEV_Ostra_Set_Callback_OnError(&Listener::OnError);
}

// A plain write with no lock. It does not clear the queue, so actions already waiting will use the
// new value.
void Listener::SetListener(IPublishingListener* listener) {
    s_listener = listener;
}

IPublishingListener* Listener::GetListener() {
    return s_listener;
}

void Listener::SDKReady() noexcept {
    QueueCached<&IPublishingListener::SDKReady>();
}

void Listener::AdWillDisplay(const char* location, std::int32_t adType) noexcept {
    // The outer lambda may capture by reference because Queue calls it before returning. The inner
    // one outlives the handler, so it owns a copy of the string and the integer.
    Queue([&] {
        return [location = Copy(location), adType](IPublishingListener& l) {
            l.AdWillDisplay(location, static_cast<AdType>(adType));
        };
    });
}

void Listener::AdWillNotDisplay(const char* location, std::int32_t reason,
                                std::int32_t adType) noexcept {
    Queue([&] {
        return [location = Copy(location), reason, adType](IPublishingListener& l) {
            l.AdWillNotDisplay(location, static_cast<AdNotDisplayReason>(reason),
                               static_cast<AdType>(adType));
        };
    });
}

void Listener::AdWasClosed(const char* location, std::int32_t adType) noexcept {
    Queue([&] {
        return [location = Copy(location), adType](IPublishingListener& l) {
            l.AdWasClosed(location, static_cast<AdType>(adType));
        };
    });
}

void Listener::AdReward(const char* location) noexcept {
    Queue([&] {
        return [location = Copy(location)](IPublishingListener& l) { l.AdReward(location); };
    });
}

void Listener::BannerWillExpand() noexcept {
    QueueCached<&IPublishingListener::BannerWillExpand>();
}

void Listener::BannerWasMinimized() noexcept {
    QueueCached<&IPublishingListener::BannerWasMinimized>();
}

void Listener::ReceivedAdAvailableStatus(const char* location, std::int32_t status) noexcept {
    Queue([&] {
        return [location = Copy(location), status](IPublishingListener& l) {
            l.ReceivedAdAvailableStatus(location, static_cast<AdAvailableStatus>(status));
        };
    });
}

void Listener::MoreFreeGamesStatusChanged(std::int32_t status) noexcept {
    Queue([&] {
        return [status](IPublishingListener& l) {
            l.MoreFreeGamesStatusChanged(static_cast<MoreFreeGamesStatus>(status));
        };
    });
}

// The number comes first here, unlike in the location callbacks, matching the order OnError takes
// on the listener.
void Listener::OnError(std::int32_t errorCode, const char* errorMessage) noexcept {
    Queue([&] {
        return [errorCode, message = Copy(errorMessage)](IPublishingListener& l) {
            l.OnError(static_cast<SDKErrorCode>(errorCode), message);
        };
    });
}

}  // namespace DizedavedaVEV
