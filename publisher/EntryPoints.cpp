// The exported C entry points of libDizedavedaVEV.so. Each forwards to the one simulator of the
// process and keeps every C++ exception on this side of the C boundary.
#include "publisher/include/DizedavedaVEV.h"

#include "publisher/AdNetworkSimulator.h"
#include "publisher/PublisherConfig.h"
#include "publisher/PublisherLog.h"

#include <exception>
#include <type_traits>

namespace {

// Constructed when the library is loaded, destroyed (worker joined) when it is unloaded.
publisher::AdNetworkSimulator simulator;

// Runs body and returns its result; on an exception it logs the failure under entryPoint's name
// and returns fallback. Result is deduced from fallback alone, so with a fallback of 0 the body's
// value is converted to int. The host sees a failure inside the library as the same 0 as a plain
// refusal, and only the log tells them apart.
template <typename Result, typename Body>
Result Guarded(const char* entryPoint, Result fallback, Body&& body) noexcept {
    try {
        return body();
    } catch (const std::exception& error) {
        publisher::PublisherLog::Line("{} failed: {}", entryPoint, error.what());
    } catch (...) {
        publisher::PublisherLog::Line("{} failed", entryPoint);
    }
    return fallback;
}

// Form for entry points that return nothing. It gives the body a dummy int result so that both
// forms share one set of handlers.
template <typename Body>
void Guarded(const char* entryPoint, Body&& body) noexcept {
    Guarded(entryPoint, 0, [&] {
        body();
        return 0;
    });
}

// slot picks the field of the table that callback fills, under SetCallback's lock. Callback is
// deduced from both arguments, so a slot of another signature does not compile. Slots of the same
// type get no such help: bannerWillExpand and bannerWasMinimized could be swapped unnoticed.
// Registering again replaces the pointer, and null returns the slot to its initial state.
template <typename Callback>
void Register(const char* entryPoint, Callback publisher::CallbackTable::*slot,
              Callback callback) noexcept {
    Guarded(entryPoint, [&] { simulator.SetCallback(slot, callback); });
}

}  // namespace

extern "C" {

// Any nonzero enableTestMode counts as true. A result of 1 does not mean that ads can be shown
// yet: readiness, when it comes, is announced through the SDKReady callback.
int32_t DizedavedaVEV_Ostra_Init(const char* gameKey, const char* gameVersion, int32_t gameLanguage,
                                 int32_t enableTestMode) {
    return Guarded("Init", 0, [&] {
        return simulator.Init(gameKey, gameVersion, gameLanguage, enableTestMode != 0) ? 1 : 0;
    });
}

// Capturing by reference works because Guarded runs the lambda before it returns. location goes on
// as given, null included; whether it is acceptable is left to the simulator.
void DizedavedaVEV_Ostra_ShowBanner(const char* location, int32_t xOffset, int32_t yOffset,
                                    int32_t align) {
    Guarded("ShowBanner", [&] { simulator.ShowBanner(location, xOffset, yOffset, align); });
}

void DizedavedaVEV_Ostra_ShowInterstitial(const char* location) {
    Guarded("ShowInterstitial", [&] { simulator.ShowInterstitial(location); });
}

void DizedavedaVEV_Ostra_ShowIncentivizedAd(const char* location) {
    Guarded("ShowIncentivizedAd", [&] { simulator.ShowIncentivizedAd(location); });
}

void DizedavedaVEV_Ostra_CheckIncentivizedAdAvailable(const char* location) {
    Guarded("CheckIncentivizedAdAvailable",
            [&] { simulator.CheckIncentivizedAdAvailable(location); });
}

void DizedavedaVEV_Ostra_HideBanner(void) {
    Guarded("HideBanner", [] { simulator.HideBanner(); });
}

void DizedavedaVEV_Ostra_Pause(void) {
    Guarded("Pause", [] { simulator.Pause(); });
}

void DizedavedaVEV_Ostra_Resume(void) {
    Guarded("Resume", [] { simulator.Resume(); });
}

int32_t DizedavedaVEV_Ostra_OnBackPressed(void) {
    return Guarded("OnBackPressed", 0, [] { return simulator.OnBackPressed() ? 1 : 0; });
}

void DizedavedaVEV_Ostra_SetGameLanguage(int32_t gameLanguage) {
    Guarded("SetGameLanguage", [&] { simulator.SetGameLanguage(gameLanguage); });
}

void DizedavedaVEV_Ostra_SendPurchaseEvent(const char* contentID, int32_t purchaseAction,
                                           float pricePaid, const char* currency) {
    Guarded("SendPurchaseEvent",
            [&] { simulator.SendPurchaseEvent(contentID, purchaseAction, pricePaid, currency); });
}

void DizedavedaVEV_Ostra_ShowMoreFreeGames(void) {
    Guarded("ShowMoreFreeGames", [] { simulator.ShowMoreFreeGames(); });
}

void DizedavedaVEV_Ostra_Close(void) {
    Guarded("Close", [] { simulator.Close(); });
}

// Like the setters below, this only writes the table and needs no session, so a host can register
// before Init.
void DizedavedaVEV_Ostra_Set_Callback_SDKReady(DizedavedaVEV_Ostra_Callback_void callback) {
    Register("Set_Callback_SDKReady", &publisher::CallbackTable::sdkReady, callback);
}

void DizedavedaVEV_Ostra_Set_Callback_AdWillDisplay(
    DizedavedaVEV_Ostra_Callback_string_int callback) {
    Register("Set_Callback_AdWillDisplay", &publisher::CallbackTable::adWillDisplay, callback);
}

void DizedavedaVEV_Ostra_Set_Callback_AdWillNotDisplay(
    DizedavedaVEV_Ostra_Callback_string_int_int callback) {
    Register("Set_Callback_AdWillNotDisplay", &publisher::CallbackTable::adWillNotDisplay,
             callback);
}

void DizedavedaVEV_Ostra_Set_Callback_AdWasClosed(
    DizedavedaVEV_Ostra_Callback_string_int callback) {
    Register("Set_Callback_AdWasClosed", &publisher::CallbackTable::adWasClosed, callback);
}

void DizedavedaVEV_Ostra_Set_Callback_AdReward(DizedavedaVEV_Ostra_Callback_string callback) {
    Register("Set_Callback_AdReward", &publisher::CallbackTable::adReward, callback);
}

void DizedavedaVEV_Ostra_Set_Callback_BannerWillExpand(DizedavedaVEV_Ostra_Callback_void callback) {
    Register("Set_Callback_BannerWillExpand", &publisher::CallbackTable::bannerWillExpand,
             callback);
}

void DizedavedaVEV_Ostra_Set_Callback_BannerWasMinimized(
    DizedavedaVEV_Ostra_Callback_void callback) {
    Register("Set_Callback_BannerWasMinimized", &publisher::CallbackTable::bannerWasMinimized,
             callback);
}

void DizedavedaVEV_Ostra_Set_Callback_ReceivedAdAvailableStatus(
    DizedavedaVEV_Ostra_Callback_string_int callback) {
    Register("Set_Callback_ReceivedAdAvailableStatus",
             &publisher::CallbackTable::receivedAdAvailableStatus, callback);
}

void DizedavedaVEV_Ostra_Set_Callback_MoreFreeGamesStatusChanged(
    DizedavedaVEV_Ostra_Callback_int callback) {
    Register("Set_Callback_MoreFreeGamesStatusChanged",
             &publisher::CallbackTable::moreFreeGamesStatusChanged, callback);
}

void DizedavedaVEV_Ostra_Set_Callback_OnError(DizedavedaVEV_Ostra_Callback_int_string callback) {
    Register("Set_Callback_OnError", &publisher::CallbackTable::onError, callback);
}

void QXAds_Ostra_Set_Callback_LockOrientation(CB_QXAds_int callback) {
    Register("Set_Callback_LockOrientation", &publisher::CallbackTable::lockOrientation, callback);
}

void QXAds_Ostra_Set_Callback_RestoreOrientation(CB_QXAds_void callback) {
    Register("Set_Callback_RestoreOrientation", &publisher::CallbackTable::restoreOrientation,
             callback);
}

int32_t DizedavedaVEV_OstraSupport_Init(void* activity) {
    // There is no activity on the desktop; the step only has to succeed.
    (void)activity;
    return Guarded("OstraSupport_Init", 0, [] { return simulator.SupportInit() ? 1 : 0; });
}

// Checks and stores the settings without touching the simulator; a later LoadPublisherConfig reads
// them. It is all or nothing: {"seed": -1} logs one problem, returns 0 and leaves the previously
// stored settings in place. Null becomes an empty string, since a std::string cannot be built from
// a null pointer, and empty text clears what was stored.
int32_t DizedavedaVEV_OstraSupport_Configure(const char* settings) {
    return Guarded("OstraSupport_Configure", 0, [&] {
        const std::vector<std::string> problems =
            publisher::SetGameSettings(settings ? settings : "");
        // The problem is passed as an argument, not as the format, because it can quote JSON with
        // braces of its own.
        for (const std::string& problem : problems) publisher::PublisherLog::Line("{}", problem);
        return problems.empty() ? 1 : 0;
    });
}

}  // extern "C"

// Binding code casts dlsym results to these types, so they must be the exact function types.
#define HEXFALL_CHECK_ENTRY_TYPE(name)                         \
    static_assert(std::is_same_v<decltype(&name), PFN_##name>, \
                  "PFN_" #name " does not match the exported function");
// Checks each listed name at compile time, so a changed parameter breaks the build here instead of
// garbling a call made through a dlsym pointer. An entry point left out of the list is not
// checked.
DIZEDAVEDAVEV_ENTRY_POINTS(HEXFALL_CHECK_ENTRY_TYPE)
#undef HEXFALL_CHECK_ENTRY_TYPE
