#pragma once

#include "publisher/CallRecorder.h"
#include "publisher/PublisherConfig.h"
#include "publisher/TimedDispatcher.h"
#include "publisher/include/DizedavedaVEV.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <random>
#include <string>

namespace publisher {

/// The native callbacks the host registered. Plain function pointers: they stay valid for the
/// life of the host process, so the table is simply copied before each delivery.
struct CallbackTable {
    DizedavedaVEV_Ostra_Callback_void sdkReady = nullptr;
    DizedavedaVEV_Ostra_Callback_string_int adWillDisplay = nullptr;
    DizedavedaVEV_Ostra_Callback_string_int_int adWillNotDisplay = nullptr;
    DizedavedaVEV_Ostra_Callback_string_int adWasClosed = nullptr;
    DizedavedaVEV_Ostra_Callback_string adReward = nullptr;
    DizedavedaVEV_Ostra_Callback_void bannerWillExpand = nullptr;
    DizedavedaVEV_Ostra_Callback_void bannerWasMinimized = nullptr;
    DizedavedaVEV_Ostra_Callback_string_int receivedAdAvailableStatus = nullptr;
    DizedavedaVEV_Ostra_Callback_int moreFreeGamesStatusChanged = nullptr;
    DizedavedaVEV_Ostra_Callback_int_string onError = nullptr;
    CB_QXAds_int lockOrientation = nullptr;
    CB_QXAds_void restoreOrientation = nullptr;
};

/// The simulated ad network behind the library's entry points. Requests arrive on any thread
/// and are decided at once (fill, capping, refusal) under one lock; their outcomes are timed
/// callbacks run by the worker thread of a TimedDispatcher, which holds no lock of ours while a
/// host callback runs. A session lasts from an accepted Init to Close; notices of an earlier
/// session, or of an ad that was hidden or closed in the meantime, are never delivered.
class AdNetworkSimulator {
public:
    AdNetworkSimulator() = default;
    AdNetworkSimulator(const AdNetworkSimulator&) = delete;
    AdNetworkSimulator& operator=(const AdNetworkSimulator&) = delete;
    /// Ends the session; no worker thread survives the library's unloading.
    ~AdNetworkSimulator();

    bool SupportInit();
    /// True when a session runs afterwards; SDKReady follows only for a newly started session.
    bool Init(const char* gameKey, const char* gameVersion, std::int32_t gameLanguage,
              bool enableTestMode);
    void ShowBanner(const char* location, std::int32_t xOffset, std::int32_t yOffset,
                    std::int32_t align);
    void ShowInterstitial(const char* location);
    void ShowIncentivizedAd(const char* location);
    void CheckIncentivizedAdAvailable(const char* location);
    void HideBanner();
    void Pause();
    void Resume();
    bool OnBackPressed();
    void SetGameLanguage(std::int32_t gameLanguage);
    void SendPurchaseEvent(const char* contentID, std::int32_t purchaseAction, float pricePaid,
                           const char* currency);
    void ShowMoreFreeGames();
    void Close();

    template <typename Callback>
    void SetCallback(Callback CallbackTable::*slot, Callback callback) {
        std::lock_guard lock(mutex);
        callbacks.*slot = callback;
    }

private:
    enum class Signal {
        SDKReady,
        AdWillDisplay,
        AdWillNotDisplay,
        AdWasClosed,
        AdReward,
        BannerWillExpand,
        BannerWasMinimized,
        ReceivedAdAvailableStatus,
        MoreFreeGamesStatusChanged,
        OnError,
        LockOrientation,
        RestoreOrientation,
    };
    /// State change applied, under the lock, when a notice is delivered.
    enum class Transition {
        None,
        Ready,
        AdShown,
        AdEnded,
        BannerExpanded,
        BannerMinimized,
        Locked,
        Restored,
    };

    /// One callback to deliver. text is the location (or the error message); first and second
    /// are the integer arguments in the callback's order after the string.
    struct Notice {
        Signal signal = Signal::SDKReady;
        std::string text;
        std::int32_t first = 0;
        std::int32_t second = 0;
    };

    enum class Phase { Pending, Shown, Closing };
    struct ActiveAd {
        std::uint64_t id = 0;
        std::string location;
        std::int32_t adType = 0;
        Phase phase = Phase::Pending;
        bool expanded = false;
    };

    using Millis = std::chrono::milliseconds;

    void ShowFullScreen(std::int32_t adType, const char* call, const char* location);
    /// Checks shared by every request that needs a running, ready session and a location.
    bool AcceptsAdRequest(const char* location);
    std::optional<std::int32_t> Refusal(std::int32_t adType);
    void EndBanner();
    std::string Reported(const std::string& location) const;
    double Draw();

    /// Schedules a notice; showId != 0 ties it to the ad of that id, and it is dropped when that
    /// ad is no longer the current one by delivery time. tag (default: showId) is the group a
    /// Cancel drops it with. Call with the lock held.
    void Emit(Millis delay, Notice notice, Transition transition = Transition::None,
              std::uint64_t showId = 0, std::uint64_t tag = 0);
    void EmitError(std::int32_t code, std::string message);
    void Deliver(std::uint64_t session, const Notice& notice, Transition transition,
                 std::uint64_t showId);
    /// Applies a notice's transition at delivery; false when the notice is stale.
    bool Admit(Transition transition, std::uint64_t showId);
    void RecordCall(nlohmann::json entry);
    void RecordNotice(const Notice& notice);

    std::mutex mutex;
    PublisherConfig config;
    CallRecorder recorder;
    CallbackTable callbacks;
    std::mt19937 random;
    bool initialised = false;
    bool ready = false;
    std::uint64_t session = 0;
    std::uint64_t nextShowId = 0;
    std::int32_t language = DizedavedaVEV_GameLanguage_ENGLISH;
    std::int32_t moreGamesStatus = DizedavedaVEV_MoreFreeGamesStatus_NOT_AVAILABLE;
    /// Displays granted this session, per AdType, for capping.
    std::array<std::int32_t, 3> displays{};
    std::optional<ActiveAd> banner;
    std::optional<ActiveAd> fullScreen;
    /// A lock request went out and its restore has not.
    bool orientationLocked = false;
    /// Declared last so that it is destroyed first: its worker may still be using the rest.
    TimedDispatcher dispatcher;
};

}  // namespace publisher
