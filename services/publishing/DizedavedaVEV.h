#pragma once
// The bridge to the native publishing library (ads, ad availability, the more-games feed,
// purchase reports, orientation requests). There is at most one bridge per process: it is
// created once, reports readiness through the listener, and after Close() it refuses every call
// and is never created again. Calls are checked here before they reach the library; a refused
// call is reported to the listener through the dispatcher, so it arrives at the next drain and
// never inside the failing call.
//
// The library is bound at run time (see NativeLibrary). When it or one of its entry points is
// missing, creation reports ERROR_LOADING_NATIVE_LIBRARY and gives no bridge; the game plays on
// without ads.

#include <cstdint>
#include <memory>
#include <string>

#include "services/publishing/DizedavedaVEVOrientationHelper.h"
#include "services/publishing/PublishingTypes.h"

namespace engine {
struct ScreenSettings;
}

namespace DizedavedaVEV {

class IPublishingListener;
struct NativeApi;

class DizedavedaVEV {
public:
    using CB_QXAds_int = void (*)(std::int32_t value);
    using CB_QXAds_void = void (*)();

    DizedavedaVEV(const DizedavedaVEV&) = delete;
    DizedavedaVEV& operator=(const DizedavedaVEV&) = delete;

    /// The bridge, or null: when one exists already, when an argument is empty or the listener
    /// is null (the listener, if any, hears INVALID_PARAMETERS at once), when the library cannot
    /// be loaded (ERROR_LOADING_NATIVE_LIBRARY at once), or when the library refuses to start
    /// (no report). The listener is not owned and must stay valid until it is replaced through
    /// Listener::SetListener. Main thread.
    static DizedavedaVEV* CreateInstance(const std::string& gameKey, const std::string& gameVersion,
                                         GameLanguage gameLanguage, bool enableTestMode,
                                         IPublishingListener* listener);
    /// The one bridge, or null before a successful CreateInstance.
    static DizedavedaVEV* Instance() { return instance.get(); }

    /// Offsets in pixels from the anchor.
    void ShowBanner(const std::string& location, int xOffset, int yOffset, AdAlign align);
    void ShowInterstitial(const std::string& location);
    void ShowIncentivizedAd(const std::string& location);
    /// The answer comes later through ReceivedAdAvailableStatus.
    void CheckIncentivizedAdAvailable(const std::string& location);
    void HideBanner();
    void Pause();
    void Resume();
    void ShowMoreFreeGames();
    void SetGameLanguage(GameLanguage gameLanguage);
    /// The library's answer (true when it consumed the press); false when closed.
    bool OnBackPressed();
    void SendPurchaseEvent(const std::string& contentID, PurchaseAction purchaseAction,
                           float pricePaid, const std::string& currency);
    void Close();
    bool IsClosed() const { return isClosed; }
    /// Drains the dispatcher: every listener operation and orientation change runs here. The
    /// owner calls it once per frame, on the main thread.
    void Update();

    /// The library's orientation handlers (any thread): they queue the change for the main
    /// thread, where it is applied to the screen settings set below.
    static void LockOrientation(std::int32_t value) noexcept;
    static void RestoreOrientation() noexcept;
    /// The screen the orientation requests act on; null (the default) ignores them. Not owned.
    /// Main thread.
    static void SetScreenSettings(engine::ScreenSettings* screen);
    /// Settings for the stand-in ad network (one JSON object with the keys of its config file),
    /// sent to the library before its platform-support step when they changed; empty clears
    /// them. Main thread.
    static void SetNetworkSettings(std::string settings) { networkSettings = std::move(settings); }
    /// The snapshot taken at the first lock, or null before it.
    static const DizedavedaVEVOrientationHelper* OrientationHelper() {
        return orientationHelper.get();
    }

    /// The end of the game: closes the bridge when open (the library stops calling back), then
    /// forgets it, the listener, the screen, the snapshot and every queued action, as in a fresh
    /// process.
    static void Shutdown();

private:
    explicit DizedavedaVEV(const NativeApi& api) : api(&api) {}
    /// Reports SDK_IS_CLOSED when closed; true when the call may go on.
    bool CheckOpen() const;
    /// CheckOpen, then reports INVALID_PARAMETERS "Invalid location" for an empty location.
    bool CheckLocation(const std::string& location) const;

    static inline std::unique_ptr<DizedavedaVEV> instance;
    static inline std::unique_ptr<DizedavedaVEVOrientationHelper> orientationHelper;
    static inline engine::ScreenSettings* screen = nullptr;
    static inline std::string networkSettings;
    /// What the library holds (it stays loaded for the whole process).
    static inline std::string sentSettings;
    static inline const CB_QXAds_int lockOrientationCallback = &DizedavedaVEV::LockOrientation;
    static inline const CB_QXAds_void restoreOrientationCallback =
        &DizedavedaVEV::RestoreOrientation;

    const NativeApi* api;
    bool isClosed = false;
};

}  // namespace DizedavedaVEV
