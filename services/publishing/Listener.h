#pragma once
// The native side of the library's callbacks. The ten handlers below are what the library calls,
// on its own threads: each only captures its arguments (strings are copied, since the library
// owns them only until the handler returns) into an action and queues it on the Dispatcher.
// When the action runs on the main thread it calls the registered listener's operation of the
// same name, with the integers turned into their enumerations; with no listener it does nothing.

#include <cstdint>

#include "publisher/include/DizedavedaVEV.h"

namespace DizedavedaVEV {

class IPublishingListener;
struct NativeApi;

class Listener {
public:
    Listener() = delete;

    using DizedavedaVEV_Ostra_Callback_void = ::DizedavedaVEV_Ostra_Callback_void;
    using DizedavedaVEV_Ostra_Callback_int = ::DizedavedaVEV_Ostra_Callback_int;
    using DizedavedaVEV_Ostra_Callback_string = ::DizedavedaVEV_Ostra_Callback_string;
    using DizedavedaVEV_Ostra_Callback_int_string = ::DizedavedaVEV_Ostra_Callback_int_string;
    using DizedavedaVEV_Ostra_Callback_string_int = ::DizedavedaVEV_Ostra_Callback_string_int;
    using DizedavedaVEV_Ostra_Callback_string_int_int =
        ::DizedavedaVEV_Ostra_Callback_string_int_int;

    /// Hands the ten handlers to the library, in its registration table's order.
    static void RegisterCallbacks(const NativeApi& api);
    /// Main thread. Null detaches: actions run later are dropped. Not owned.
    static void SetListener(IPublishingListener* listener);
    static IPublishingListener* GetListener();

    // The handlers. Any thread; a null string counts as empty.
    static void SDKReady() noexcept;
    static void AdWillDisplay(const char* location, std::int32_t adType) noexcept;
    static void AdWillNotDisplay(const char* location, std::int32_t reason,
                                 std::int32_t adType) noexcept;
    static void AdWasClosed(const char* location, std::int32_t adType) noexcept;
    static void AdReward(const char* location) noexcept;
    static void BannerWillExpand() noexcept;
    static void BannerWasMinimized() noexcept;
    static void ReceivedAdAvailableStatus(const char* location, std::int32_t status) noexcept;
    static void MoreFreeGamesStatusChanged(std::int32_t status) noexcept;
    static void OnError(std::int32_t errorCode, const char* errorMessage) noexcept;
};

}  // namespace DizedavedaVEV
