/*
 * Guards and forwards game calls to the native library's C entry points, and routes its
 * orientation callbacks back to the main thread. CreateInstance binds the library, installs the
 * callbacks and listener, then starts it; the resulting bridge checks its closed flag and
 * arguments before each forwarded call. Update drains the dispatcher, on which refused calls and
 * orientation changes wait, and Shutdown resets the static state so that a new bridge can be
 * created.
 */
#include "services/publishing/DizedavedaVEV.h"

#include "engine/log/Log.h"
#include "engine/platform/ScreenSettings.h"
#include "services/publishing/Dispatcher.h"
#include "services/publishing/IPublishingListener.h"
#include "services/publishing/Listener.h"
#include "services/publishing/NativeApi.h"

namespace DizedavedaVEV {

namespace {

void Report(SDKErrorCode code, const char* message) {
    Listener::OnError(static_cast<std::int32_t>(code), message);
}

/// The desktop stand-in of the phone's platform-support step: there is no platform class to
/// start, only the library's own support entry point. Any failure counts as false.
const NativeApi* InitPlatformSupport(const std::string& settings, std::string& sent) {
    engine::Result<const NativeApi*> bound = NativeLibrary::Bind();
    if (!bound) {
        engine::Log::Warning("publishing library unavailable: {0}", bound.Error());
        return nullptr;
    }
    const NativeApi* api = bound.Value();
    // Both strings start empty, so nothing is sent until settings are given. Later, empty settings
    // differ from a non-empty sent value and do go out, which is how they are cleared.
    if (settings != sent) {
        if (api->DizedavedaVEV_OstraSupport_Configure(settings.c_str()) == 0)
            engine::Log::Warning("publishing library refused the network settings {0}", settings);
        // Recorded even after a refusal, so the same settings are not offered again on the next
        // attempt; a refusal does not stop the start either.
        sent = settings;
    }
    if (api->DizedavedaVEV_OstraSupport_Init(nullptr) == 0) {
        engine::Log::Warning("publishing library platform support refused to start");
        return nullptr;
    }
    return api;
}

}  // namespace

DizedavedaVEV* DizedavedaVEV::CreateInstance(const std::string& gameKey,
                                             const std::string& gameVersion,
                                             GameLanguage gameLanguage, bool enableTestMode,
                                             IPublishingListener* listener) {
    // A closed bridge still occupies the instance, so this keeps returning null until Shutdown
    // resets it.
    if (instance) return nullptr;
    if (gameKey.empty() || gameVersion.empty() || !listener) {
        // Called directly rather than through Report, because this listener has not been
        // registered with Listener yet.
        if (listener) listener->OnError(SDKErrorCode::INVALID_PARAMETERS, "");
        return nullptr;
    }
    const NativeApi* api = InitPlatformSupport(networkSettings, sentSettings);
    if (!api) {
        listener->OnError(SDKErrorCode::ERROR_LOADING_NATIVE_LIBRARY, "");
        return nullptr;
    }
    // Callbacks and listener are installed before the library's Init, so anything it reports while
    // starting already has somewhere to go.
    api->QXAds_Ostra_Set_Callback_LockOrientation(lockOrientationCallback);
    api->QXAds_Ostra_Set_Callback_RestoreOrientation(restoreOrientationCallback);
    Listener::RegisterCallbacks(*api);
    Listener::SetListener(listener);
    if (api->DizedavedaVEV_Ostra_Init(gameKey.c_str(), gameVersion.c_str(),
                                      static_cast<std::int32_t>(gameLanguage),
                                      enableTestMode ? 1 : 0) == 0)
        return nullptr;
    // The constructor is private, which rules out std::make_unique here.
    instance.reset(new DizedavedaVEV(*api));
    return instance.get();
}

bool DizedavedaVEV::CheckOpen() const {
    if (!isClosed) return true;
    Report(SDKErrorCode::SDK_IS_CLOSED, "");
    return false;
}

// The closed check comes first, so a closed bridge given an empty location reports only
// SDK_IS_CLOSED.
bool DizedavedaVEV::CheckLocation(const std::string& location) const {
    if (!CheckOpen()) return false;
    if (!location.empty()) return true;
    Report(SDKErrorCode::INVALID_PARAMETERS, "Invalid location");
    return false;
}

void DizedavedaVEV::ShowBanner(const std::string& location, int xOffset, int yOffset,
                               AdAlign align) {
    if (!CheckLocation(location)) return;
    api->DizedavedaVEV_Ostra_ShowBanner(location.c_str(), xOffset, yOffset,
                                        static_cast<std::int32_t>(align));
}

void DizedavedaVEV::ShowInterstitial(const std::string& location) {
    if (!CheckLocation(location)) return;
    api->DizedavedaVEV_Ostra_ShowInterstitial(location.c_str());
}

void DizedavedaVEV::ShowIncentivizedAd(const std::string& location) {
    if (!CheckLocation(location)) return;
    api->DizedavedaVEV_Ostra_ShowIncentivizedAd(location.c_str());
}

void DizedavedaVEV::CheckIncentivizedAdAvailable(const std::string& location) {
    if (!CheckLocation(location)) return;
    api->DizedavedaVEV_Ostra_CheckIncentivizedAdAvailable(location.c_str());
}

void DizedavedaVEV::HideBanner() {
    if (CheckOpen()) api->DizedavedaVEV_Ostra_HideBanner();
}

void DizedavedaVEV::Pause() {
    if (CheckOpen()) api->DizedavedaVEV_Ostra_Pause();
}

void DizedavedaVEV::Resume() {
    if (CheckOpen()) api->DizedavedaVEV_Ostra_Resume();
}

void DizedavedaVEV::ShowMoreFreeGames() {
    if (CheckOpen()) api->DizedavedaVEV_Ostra_ShowMoreFreeGames();
}

void DizedavedaVEV::SetGameLanguage(GameLanguage gameLanguage) {
    if (CheckOpen())
        api->DizedavedaVEV_Ostra_SetGameLanguage(static_cast<std::int32_t>(gameLanguage));
}

bool DizedavedaVEV::OnBackPressed() {
    // False lets the caller handle the press itself, though a closed bridge also queues an
    // SDK_IS_CLOSED report.
    if (!CheckOpen()) return false;
    return api->DizedavedaVEV_Ostra_OnBackPressed() != 0;
}

void DizedavedaVEV::SendPurchaseEvent(const std::string& contentID, PurchaseAction purchaseAction,
                                      float pricePaid, const std::string& currency) {
    if (!CheckOpen()) return;
    // Arguments are checked in order and the first failure ends the call: with both strings empty,
    // only the contentID is reported.
    if (contentID.empty()) {
        Report(SDKErrorCode::INVALID_PARAMETERS, "Invalid contentID");
        return;
    }
    if (currency.empty()) {
        Report(SDKErrorCode::INVALID_PARAMETERS, "Invalid currency");
        return;
    }
    api->DizedavedaVEV_Ostra_SendPurchaseEvent(
        contentID.c_str(), static_cast<std::int32_t>(purchaseAction), pricePaid, currency.c_str());
}

void DizedavedaVEV::Close() {
    if (!CheckOpen()) return;
    // Set before the library is told, so the bridge already refuses calls while the library
    // closes. A second Close ends at the check above and reports SDK_IS_CLOSED.
    isClosed = true;
    api->DizedavedaVEV_Ostra_Close();
}

void DizedavedaVEV::Update() {
    Dispatcher::Update();
}

// Runs as a callback from the library, so no exception may leave it: under noexcept that would end
// the process. Only the value is captured; screen and orientationHelper are touched solely inside
// the queued action, on the draining thread, and therefore need no lock.
void DizedavedaVEV::LockOrientation(std::int32_t value) noexcept {
    try {
        Dispatcher::Enqueue([value] {
            // Tested when the action runs, not when it is queued, so a screen cleared in between
            // is respected.
            if (!screen) return;
            // The snapshot must precede Lock, or it would record the locked orientation. Later
            // locks reuse it: after Portrait and then Landscape requests, a restore still returns
            // to the state before Portrait.
            if (!orientationHelper)
                orientationHelper = std::make_unique<DizedavedaVEVOrientationHelper>(*screen);
            DizedavedaVEVOrientationHelper::Lock(*screen, value);
        });
    } catch (...) {
        // Out of memory on the library's thread: the request is dropped.
    }
}

void DizedavedaVEV::RestoreOrientation() noexcept {
    try {
        Dispatcher::Enqueue([] {
            // A restore with no earlier lock has no snapshot and changes nothing. The snapshot is
            // kept afterwards, so repeated restores apply the same values.
            if (screen && orientationHelper) orientationHelper->Restore(*screen);
        });
    } catch (...) {
    }
}

void DizedavedaVEV::SetScreenSettings(engine::ScreenSettings* value) {
    screen = value;
}

void DizedavedaVEV::Shutdown() {
    // Closing comes first, while the listener and queue still exist; the queue is cleared last, so
    // actions queued during the close are dropped too. The network settings and the record of what
    // was sent are left alone, since the library stays loaded and still holds them.
    if (instance && !instance->isClosed) instance->Close();
    instance.reset();
    orientationHelper.reset();
    screen = nullptr;
    Listener::SetListener(nullptr);
    Dispatcher::Clear();
}

}  // namespace DizedavedaVEV
