/*
 * C interface of the publishing library "DizedavedaVEV" (file libDizedavedaVEV.so).
 *
 * The game's publishing bridge binds these entry points at run time (dlopen/dlsym), so every
 * entry point has a matching function pointer type PFN_<name>, and
 * DIZEDAVEDAVEV_ENTRY_POINTS(X) lists every exported name once for X-macro binding code:
 *
 *     #define BIND(name) name##_fn = (PFN_##name)dlsym(handle, #name);
 *     DIZEDAVEDAVEV_ENTRY_POINTS(BIND)
 *
 * Argument forms: strings are zero-terminated UTF-8 owned by the caller for the duration of the
 * call (the library copies what it keeps); enumerations, integers and booleans are 32-bit
 * integers (booleans: non-zero = true); the price is a 32-bit float. Every entry point may be
 * called from any thread.
 *
 * Callbacks run on the library's own worker thread, never inside the call that caused them, and
 * one at a time in the order the library produced them. A string handed to a callback is valid
 * only until the callback returns. A callback may call back into the library, including Close.
 */
#pragma once

#include <stdint.h>

#if defined(DIZEDAVEDAVEV_BUILDING_LIBRARY)
#define DIZEDAVEDAVEV_API __attribute__((visibility("default")))
#else
#define DIZEDAVEDAVEV_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Enumerations, passed as int32_t with exactly these values. */

enum DizedavedaVEV_AdType {
    DizedavedaVEV_AdType_BANNER = 0,
    DizedavedaVEV_AdType_INTERSTITIAL = 1,
    DizedavedaVEV_AdType_INCENTIVIZED = 2
};

enum DizedavedaVEV_GameLanguage {
    DizedavedaVEV_GameLanguage_ENGLISH = 0,
    DizedavedaVEV_GameLanguage_FRENCH = 1,
    DizedavedaVEV_GameLanguage_GERMAN = 2,
    DizedavedaVEV_GameLanguage_ITALIAN = 3,
    DizedavedaVEV_GameLanguage_SPANISH = 4,
    DizedavedaVEV_GameLanguage_PORTUGUESE = 5,
    DizedavedaVEV_GameLanguage_JAPANESE = 6,
    DizedavedaVEV_GameLanguage_KOREAN = 7,
    DizedavedaVEV_GameLanguage_RUSSIAN = 8,
    DizedavedaVEV_GameLanguage_TURKISH = 9,
    DizedavedaVEV_GameLanguage_ARABIC = 10,
    DizedavedaVEV_GameLanguage_CHINESE_TRADITIONAL = 11,
    DizedavedaVEV_GameLanguage_CHINESE_SIMPLIFIED = 12,
    DizedavedaVEV_GameLanguage_THAI = 13,
    DizedavedaVEV_GameLanguage_INDONESIAN = 14
};

enum DizedavedaVEV_AdAlign {
    DizedavedaVEV_AdAlign_TOP_LEFT = 0,
    DizedavedaVEV_AdAlign_TOP_CENTER = 1,
    DizedavedaVEV_AdAlign_TOP_RIGHT = 2,
    DizedavedaVEV_AdAlign_MIDDLE_LEFT = 3,
    DizedavedaVEV_AdAlign_CENTER = 4,
    DizedavedaVEV_AdAlign_MIDDLE_RIGHT = 5,
    DizedavedaVEV_AdAlign_BOTTOM_LEFT = 6,
    DizedavedaVEV_AdAlign_BOTTOM_CENTER = 7,
    DizedavedaVEV_AdAlign_BOTTOM_RIGHT = 8
};

enum DizedavedaVEV_AdNotDisplayReason {
    DizedavedaVEV_AdNotDisplayReason_INVALID_SERVER_RESPONSE = 0,
    DizedavedaVEV_AdNotDisplayReason_NETWORK_ERROR = 1,
    DizedavedaVEV_AdNotDisplayReason_NO_AD_AVAILABLE = 2,
    DizedavedaVEV_AdNotDisplayReason_ALREADY_SHOWING = 3,
    DizedavedaVEV_AdNotDisplayReason_CANCELLED = 4
};

enum DizedavedaVEV_AdAvailableStatus {
    DizedavedaVEV_AdAvailableStatus_NOT_AVAILABLE = 0,
    DizedavedaVEV_AdAvailableStatus_CAPPING_REACHED = 1,
    DizedavedaVEV_AdAvailableStatus_AVAILABLE = 2
};

enum DizedavedaVEV_SDKErrorCode {
    DizedavedaVEV_SDKErrorCode_ERROR_LOADING_NATIVE_LIBRARY = 0,
    DizedavedaVEV_SDKErrorCode_SDK_NOT_READY = 1,
    DizedavedaVEV_SDKErrorCode_INVALID_PARAMETERS = 2,
    DizedavedaVEV_SDKErrorCode_SDK_IS_CLOSED = 3
};

enum DizedavedaVEV_PurchaseAction {
    DizedavedaVEV_PurchaseAction_NEW_PURCHASE = 124735,
    DizedavedaVEV_PurchaseAction_REDEEM = 243271,
    DizedavedaVEV_PurchaseAction_RENEW_SUBSCRIPTION = 247246,
    DizedavedaVEV_PurchaseAction_RESTORE = 124736,
    DizedavedaVEV_PurchaseAction_SUBSCRIBE = 240959
};

enum DizedavedaVEV_MoreFreeGamesStatus {
    DizedavedaVEV_MoreFreeGamesStatus_NOT_AVAILABLE = 0,
    DizedavedaVEV_MoreFreeGamesStatus_AVAILABLE = 1,
    DizedavedaVEV_MoreFreeGamesStatus_AVAILABLE_WITH_NEW_GAMES = 2
};

/* Values of the orientation lock request. */
enum DizedavedaVEV_Orientation {
    DizedavedaVEV_Orientation_All = 0,
    DizedavedaVEV_Orientation_Portrait = 1,
    DizedavedaVEV_Orientation_Landscape = 2
};

/* Callback types. */

typedef void (*DizedavedaVEV_Ostra_Callback_void)(void);
typedef void (*DizedavedaVEV_Ostra_Callback_int)(int32_t value);
typedef void (*DizedavedaVEV_Ostra_Callback_string)(const char* text);
typedef void (*DizedavedaVEV_Ostra_Callback_int_string)(int32_t value, const char* text);
typedef void (*DizedavedaVEV_Ostra_Callback_string_int)(const char* text, int32_t value);
typedef void (*DizedavedaVEV_Ostra_Callback_string_int_int)(const char* text, int32_t first,
                                                            int32_t second);
typedef void (*CB_QXAds_int)(int32_t value);
typedef void (*CB_QXAds_void)(void);

/* Entry points. */

/** Starts a session; answers non-zero when accepted. SDKReady follows once per session. */
DIZEDAVEDAVEV_API int32_t DizedavedaVEV_Ostra_Init(const char* gameKey, const char* gameVersion,
                                                   int32_t gameLanguage, int32_t enableTestMode);
/** Offsets in pixels from the anchor; align is a DizedavedaVEV_AdAlign. */
DIZEDAVEDAVEV_API void DizedavedaVEV_Ostra_ShowBanner(const char* location, int32_t xOffset,
                                                      int32_t yOffset, int32_t align);
DIZEDAVEDAVEV_API void DizedavedaVEV_Ostra_ShowInterstitial(const char* location);
DIZEDAVEDAVEV_API void DizedavedaVEV_Ostra_ShowIncentivizedAd(const char* location);
/** Answered later through ReceivedAdAvailableStatus. */
DIZEDAVEDAVEV_API void DizedavedaVEV_Ostra_CheckIncentivizedAdAvailable(const char* location);
DIZEDAVEDAVEV_API void DizedavedaVEV_Ostra_HideBanner(void);
/** Holds every pending callback until Resume; their delays continue from where they stood. */
DIZEDAVEDAVEV_API void DizedavedaVEV_Ostra_Pause(void);
DIZEDAVEDAVEV_API void DizedavedaVEV_Ostra_Resume(void);
/** Non-zero when the library consumed the press (it closed or cancelled a full-screen ad). */
DIZEDAVEDAVEV_API int32_t DizedavedaVEV_Ostra_OnBackPressed(void);
DIZEDAVEDAVEV_API void DizedavedaVEV_Ostra_SetGameLanguage(int32_t gameLanguage);
/** purchaseAction is a DizedavedaVEV_PurchaseAction code. */
DIZEDAVEDAVEV_API void DizedavedaVEV_Ostra_SendPurchaseEvent(const char* contentID,
                                                             int32_t purchaseAction,
                                                             float pricePaid, const char* currency);
DIZEDAVEDAVEV_API void DizedavedaVEV_Ostra_ShowMoreFreeGames(void);
/** Ends the session: pending callbacks are dropped and the worker thread has stopped on return
 *  (when called from inside a callback, it stops as soon as that callback returns). */
DIZEDAVEDAVEV_API void DizedavedaVEV_Ostra_Close(void);

/* Callback registrations; a null pointer unregisters. Registrations outlive Close. */

DIZEDAVEDAVEV_API void DizedavedaVEV_Ostra_Set_Callback_SDKReady(
    DizedavedaVEV_Ostra_Callback_void callback);
/** (location, adType) */
DIZEDAVEDAVEV_API void DizedavedaVEV_Ostra_Set_Callback_AdWillDisplay(
    DizedavedaVEV_Ostra_Callback_string_int callback);
/** (location, reason, adType) */
DIZEDAVEDAVEV_API void DizedavedaVEV_Ostra_Set_Callback_AdWillNotDisplay(
    DizedavedaVEV_Ostra_Callback_string_int_int callback);
/** (location, adType) */
DIZEDAVEDAVEV_API void DizedavedaVEV_Ostra_Set_Callback_AdWasClosed(
    DizedavedaVEV_Ostra_Callback_string_int callback);
/** (location) */
DIZEDAVEDAVEV_API void DizedavedaVEV_Ostra_Set_Callback_AdReward(
    DizedavedaVEV_Ostra_Callback_string callback);
DIZEDAVEDAVEV_API void DizedavedaVEV_Ostra_Set_Callback_BannerWillExpand(
    DizedavedaVEV_Ostra_Callback_void callback);
DIZEDAVEDAVEV_API void DizedavedaVEV_Ostra_Set_Callback_BannerWasMinimized(
    DizedavedaVEV_Ostra_Callback_void callback);
/** (location, status) */
DIZEDAVEDAVEV_API void DizedavedaVEV_Ostra_Set_Callback_ReceivedAdAvailableStatus(
    DizedavedaVEV_Ostra_Callback_string_int callback);
/** (status) */
DIZEDAVEDAVEV_API void DizedavedaVEV_Ostra_Set_Callback_MoreFreeGamesStatusChanged(
    DizedavedaVEV_Ostra_Callback_int callback);
/** (errorCode, errorMessage) */
DIZEDAVEDAVEV_API void DizedavedaVEV_Ostra_Set_Callback_OnError(
    DizedavedaVEV_Ostra_Callback_int_string callback);
/** (orientation): asked before a full-screen ad is shown. */
DIZEDAVEDAVEV_API void QXAds_Ostra_Set_Callback_LockOrientation(CB_QXAds_int callback);
/** Asked after the full-screen ad that locked the orientation was closed. */
DIZEDAVEDAVEV_API void QXAds_Ostra_Set_Callback_RestoreOrientation(CB_QXAds_void callback);

/** Desktop stand-in of the Android platform-support step: the activity is ignored (null is
 *  fine); answers non-zero on success. */
DIZEDAVEDAVEV_API int32_t DizedavedaVEV_OstraSupport_Init(void* activity);

/** Desktop stand-in only: the game's settings for the simulated network, one JSON object with
 *  the keys of the config file, applied at every later Init over the file and under the
 *  environment variables; null or "" clears them. Answers non-zero when they were understood
 *  (settings with a problem are not kept). */
DIZEDAVEDAVEV_API int32_t DizedavedaVEV_OstraSupport_Configure(const char* settings);

/* Function pointer types for run-time binding. */

typedef int32_t (*PFN_DizedavedaVEV_Ostra_Init)(const char*, const char*, int32_t, int32_t);
typedef void (*PFN_DizedavedaVEV_Ostra_ShowBanner)(const char*, int32_t, int32_t, int32_t);
typedef void (*PFN_DizedavedaVEV_Ostra_ShowInterstitial)(const char*);
typedef void (*PFN_DizedavedaVEV_Ostra_ShowIncentivizedAd)(const char*);
typedef void (*PFN_DizedavedaVEV_Ostra_CheckIncentivizedAdAvailable)(const char*);
typedef void (*PFN_DizedavedaVEV_Ostra_HideBanner)(void);
typedef void (*PFN_DizedavedaVEV_Ostra_Pause)(void);
typedef void (*PFN_DizedavedaVEV_Ostra_Resume)(void);
typedef int32_t (*PFN_DizedavedaVEV_Ostra_OnBackPressed)(void);
typedef void (*PFN_DizedavedaVEV_Ostra_SetGameLanguage)(int32_t);
typedef void (*PFN_DizedavedaVEV_Ostra_SendPurchaseEvent)(const char*, int32_t, float, const char*);
typedef void (*PFN_DizedavedaVEV_Ostra_ShowMoreFreeGames)(void);
typedef void (*PFN_DizedavedaVEV_Ostra_Close)(void);
typedef void (*PFN_DizedavedaVEV_Ostra_Set_Callback_SDKReady)(DizedavedaVEV_Ostra_Callback_void);
typedef void (*PFN_DizedavedaVEV_Ostra_Set_Callback_AdWillDisplay)(
    DizedavedaVEV_Ostra_Callback_string_int);
typedef void (*PFN_DizedavedaVEV_Ostra_Set_Callback_AdWillNotDisplay)(
    DizedavedaVEV_Ostra_Callback_string_int_int);
typedef void (*PFN_DizedavedaVEV_Ostra_Set_Callback_AdWasClosed)(
    DizedavedaVEV_Ostra_Callback_string_int);
typedef void (*PFN_DizedavedaVEV_Ostra_Set_Callback_AdReward)(DizedavedaVEV_Ostra_Callback_string);
typedef void (*PFN_DizedavedaVEV_Ostra_Set_Callback_BannerWillExpand)(
    DizedavedaVEV_Ostra_Callback_void);
typedef void (*PFN_DizedavedaVEV_Ostra_Set_Callback_BannerWasMinimized)(
    DizedavedaVEV_Ostra_Callback_void);
typedef void (*PFN_DizedavedaVEV_Ostra_Set_Callback_ReceivedAdAvailableStatus)(
    DizedavedaVEV_Ostra_Callback_string_int);
typedef void (*PFN_DizedavedaVEV_Ostra_Set_Callback_MoreFreeGamesStatusChanged)(
    DizedavedaVEV_Ostra_Callback_int);
typedef void (*PFN_DizedavedaVEV_Ostra_Set_Callback_OnError)(
    DizedavedaVEV_Ostra_Callback_int_string);
typedef void (*PFN_QXAds_Ostra_Set_Callback_LockOrientation)(CB_QXAds_int);
typedef void (*PFN_QXAds_Ostra_Set_Callback_RestoreOrientation)(CB_QXAds_void);
typedef int32_t (*PFN_DizedavedaVEV_OstraSupport_Init)(void*);
typedef int32_t (*PFN_DizedavedaVEV_OstraSupport_Configure)(const char*);

/* Every exported name, once. */
#define DIZEDAVEDAVEV_ENTRY_POINTS(X)                              \
    X(DizedavedaVEV_Ostra_Init)                                    \
    X(DizedavedaVEV_Ostra_ShowBanner)                              \
    X(DizedavedaVEV_Ostra_ShowInterstitial)                        \
    X(DizedavedaVEV_Ostra_ShowIncentivizedAd)                      \
    X(DizedavedaVEV_Ostra_CheckIncentivizedAdAvailable)            \
    X(DizedavedaVEV_Ostra_HideBanner)                              \
    X(DizedavedaVEV_Ostra_Pause)                                   \
    X(DizedavedaVEV_Ostra_Resume)                                  \
    X(DizedavedaVEV_Ostra_OnBackPressed)                           \
    X(DizedavedaVEV_Ostra_SetGameLanguage)                         \
    X(DizedavedaVEV_Ostra_SendPurchaseEvent)                       \
    X(DizedavedaVEV_Ostra_ShowMoreFreeGames)                       \
    X(DizedavedaVEV_Ostra_Close)                                   \
    X(DizedavedaVEV_Ostra_Set_Callback_SDKReady)                   \
    X(DizedavedaVEV_Ostra_Set_Callback_AdWillDisplay)              \
    X(DizedavedaVEV_Ostra_Set_Callback_AdWillNotDisplay)           \
    X(DizedavedaVEV_Ostra_Set_Callback_AdWasClosed)                \
    X(DizedavedaVEV_Ostra_Set_Callback_AdReward)                   \
    X(DizedavedaVEV_Ostra_Set_Callback_BannerWillExpand)           \
    X(DizedavedaVEV_Ostra_Set_Callback_BannerWasMinimized)         \
    X(DizedavedaVEV_Ostra_Set_Callback_ReceivedAdAvailableStatus)  \
    X(DizedavedaVEV_Ostra_Set_Callback_MoreFreeGamesStatusChanged) \
    X(DizedavedaVEV_Ostra_Set_Callback_OnError)                    \
    X(QXAds_Ostra_Set_Callback_LockOrientation)                    \
    X(QXAds_Ostra_Set_Callback_RestoreOrientation)                 \
    X(DizedavedaVEV_OstraSupport_Init)                             \
    X(DizedavedaVEV_OstraSupport_Configure)

#ifdef __cplusplus
}
#endif
