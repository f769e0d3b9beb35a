/*
 * Defines the numbers exchanged with the native publishing library and, for some of them, tables
 * of printable names. Values are cast to and from std::int32_t without translation, so renumbering
 * an enumerator changes what crosses the boundary. The name tables specialize a Vellum template,
 * which has to be done at a scope enclosing Vellum, so they stand after the DizedavedaVEV
 * namespace closes.
 */
#pragma once
// The enumerations that cross the boundary to the native publishing library. Each crosses as a
// 32-bit integer with exactly these values; a value the library sends that is not listed is kept
// as it is (logs show its number).

#include <cstdint>

#include "framework/util/EnumExtensions.h"

namespace DizedavedaVEV {

enum class AdType : std::int32_t { BANNER = 0, INTERSTITIAL = 1, INCENTIVIZED = 2 };

enum class GameLanguage : std::int32_t {
    ENGLISH = 0,
    FRENCH = 1,
    GERMAN = 2,
    ITALIAN = 3,
    SPANISH = 4,
    PORTUGUESE = 5,
    JAPANESE = 6,
    KOREAN = 7,
    RUSSIAN = 8,
    TURKISH = 9,
    ARABIC = 10,
    CHINESE_TRADITIONAL = 11,
    CHINESE_SIMPLIFIED = 12,
    THAI = 13,
    INDONESIAN = 14
};

/// Banner anchor on the screen.
enum class AdAlign : std::int32_t {
    // Values run row by row, three to a row: row times 3 plus column. BOTTOM_CENTER is row 2,
    // column 1, so 2 * 3 + 1 = 7.
    TOP_LEFT = 0,
    TOP_CENTER = 1,
    TOP_RIGHT = 2,
    MIDDLE_LEFT = 3,
    CENTER = 4,
    MIDDLE_RIGHT = 5,
    BOTTOM_LEFT = 6,
    BOTTOM_CENTER = 7,
    BOTTOM_RIGHT = 8
};

// Zero is a real reason here, not a sign that nothing went wrong.
enum class AdNotDisplayReason : std::int32_t {
    INVALID_SERVER_RESPONSE = 0,
    NETWORK_ERROR = 1,
    NO_AD_AVAILABLE = 2,
    ALREADY_SHOWING = 3,
    CANCELLED = 4
};

// Nonzero does not mean available: CAPPING_REACHED is 1. Compare with AVAILABLE instead of testing
// for zero.
enum class AdAvailableStatus : std::int32_t {
    NOT_AVAILABLE = 0,
    CAPPING_REACHED = 1,
    AVAILABLE = 2
};

// There is no success value; zero already means that the library could not be loaded. The bridge
// reports some of these codes itself, so they do not all come from the library.
enum class SDKErrorCode : std::int32_t {
    ERROR_LOADING_NATIVE_LIBRARY = 0,
    SDK_NOT_READY = 1,
    INVALID_PARAMETERS = 2,
    SDK_IS_CLOSED = 3
};

/// Codes fixed by the publishing library.
enum class PurchaseAction : std::int32_t {
    // The codes are neither consecutive nor in order, so they cannot serve as array indexes.
    NEW_PURCHASE = 124735,
    REDEEM = 243271,
    RENEW_SUBSCRIPTION = 247246,
    RESTORE = 124736,
    SUBSCRIBE = 240959
};

// Two values mean that the feed is available, so a check for AVAILABLE alone misses
// AVAILABLE_WITH_NEW_GAMES.
enum class MoreFreeGamesStatus : std::int32_t {
    NOT_AVAILABLE = 0,
    AVAILABLE = 1,
    AVAILABLE_WITH_NEW_GAMES = 2
};

}  // namespace DizedavedaVEV

// Member names, for the log lines.

template <>
struct Vellum::EnumDescriptions<DizedavedaVEV::AdType> {
    using E = DizedavedaVEV::AdType;
    // Each row pairs a value with its text by hand. An enumerator added above needs its own row,
    // since nothing here ties the table to the enumeration.
    static constexpr Vellum::EnumMember<E> MEMBERS[] = {{E::BANNER, "BANNER"},
                                                        {E::INTERSTITIAL, "INTERSTITIAL"},
                                                        {E::INCENTIVIZED, "INCENTIVIZED"}};
};

template <>
struct Vellum::EnumDescriptions<DizedavedaVEV::AdNotDisplayReason> {
    using E = DizedavedaVEV::AdNotDisplayReason;
    static constexpr Vellum::EnumMember<E> MEMBERS[] = {
        {E::INVALID_SERVER_RESPONSE, "INVALID_SERVER_RESPONSE"},
        {E::NETWORK_ERROR, "NETWORK_ERROR"},
        {E::NO_AD_AVAILABLE, "NO_AD_AVAILABLE"},
        {E::ALREADY_SHOWING, "ALREADY_SHOWING"},
        {E::CANCELLED, "CANCELLED"}};
};

template <>
struct Vellum::EnumDescriptions<DizedavedaVEV::AdAvailableStatus> {
    using E = DizedavedaVEV::AdAvailableStatus;
    static constexpr Vellum::EnumMember<E> MEMBERS[] = {{E::NOT_AVAILABLE, "NOT_AVAILABLE"},
                                                        {E::CAPPING_REACHED, "CAPPING_REACHED"},
                                                        {E::AVAILABLE, "AVAILABLE"}};
};

template <>
struct Vellum::EnumDescriptions<DizedavedaVEV::SDKErrorCode> {
    using E = DizedavedaVEV::SDKErrorCode;
    static constexpr Vellum::EnumMember<E> MEMBERS[] = {
        {E::ERROR_LOADING_NATIVE_LIBRARY, "ERROR_LOADING_NATIVE_LIBRARY"},
        {E::SDK_NOT_READY, "SDK_NOT_READY"},
        {E::INVALID_PARAMETERS, "INVALID_PARAMETERS"},
        {E::SDK_IS_CLOSED, "SDK_IS_CLOSED"}};
};

template <>
struct Vellum::EnumDescriptions<DizedavedaVEV::MoreFreeGamesStatus> {
    using E = DizedavedaVEV::MoreFreeGamesStatus;
    static constexpr Vellum::EnumMember<E> MEMBERS[] = {
        {E::NOT_AVAILABLE, "NOT_AVAILABLE"},
        {E::AVAILABLE, "AVAILABLE"},
        {E::AVAILABLE_WITH_NEW_GAMES, "AVAILABLE_WITH_NEW_GAMES"}};
};
