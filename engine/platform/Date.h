#pragma once
// Calendar dates and local date-times, with the day arithmetic the daily streak needs
// ("yesterday", "days since"). Dates are proleptic Gregorian; a day number counts days from
// 1970-01-01.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct Date {
    int year = 1970;
    int month = 1;  ///< 1..12
    int day = 1;    ///< 1..31

    static Date FromDayNumber(std::int64_t dayNumber);
    /// Days since 1970-01-01 (negative before it). Only meaningful for a valid date.
    std::int64_t DayNumber() const;
    Date AddDays(std::int64_t days) const { return FromDayNumber(DayNumber() + days); }
    /// Whole days from `earlier` to this date; negative when `earlier` is later.
    std::int64_t DaysSince(const Date& earlier) const { return DayNumber() - earlier.DayNumber(); }
    /// 1 for January 1st, up to 366.
    int DayOfYear() const;
    bool IsValid() const;
    /// "YYYY-MM-DD".
    std::string ToString() const;
    /// Exactly "YYYY-MM-DD" of a valid date; anything else gives nothing.
    static std::optional<Date> Parse(std::string_view text);

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    friend auto operator<=>(const Date&, const Date&) = default;
};

struct LocalDateTime {
    Date date;
    int hour = 0;    ///< 0..23
    int minute = 0;  ///< 0..59
    int second = 0;  ///< 0..59 (a leap second reads as 59)

    int Year() const { return date.year; }
    int Month() const { return date.month; }
    int Day() const { return date.day; }
    int DayOfYear() const { return date.DayOfYear(); }

    /// Seconds since 1970-01-01 00:00 of the same (local) wall clock, ignoring time zones.
    std::int64_t WallSeconds() const;
    static LocalDateTime FromWallSeconds(std::int64_t seconds);
    LocalDateTime AddSeconds(std::int64_t seconds) const {
        return FromWallSeconds(WallSeconds() + seconds);
    }
    /// "YYYY-MM-DD HH:MM:SS".
    std::string ToString() const;

    friend auto operator<=>(const LocalDateTime&, const LocalDateTime&) = default;
};

}  // namespace engine
