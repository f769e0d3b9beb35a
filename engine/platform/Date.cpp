/*
 * Converts dates to and from day counts and text, and date-times to and from wall-clock seconds.
 * The calendar arithmetic goes through std::chrono's sys_days, and the date-time conversions add
 * or split off the time of day around that day count. Nothing is stored between calls.
 */
#include "engine/platform/Date.h"

#include <fmt/format.h>

#include <chrono>

namespace engine {

namespace {

constexpr std::int64_t SECONDS_PER_DAY = 86400;

// Rounds towards negative infinity, where plain division truncates towards zero: -1 / 86400 gives
// 0 with remainder -1, so the result is corrected to -1.
std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor) {
    std::int64_t quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

}  // namespace

Date Date::FromDayNumber(std::int64_t dayNumber) {
    std::chrono::sys_days days{std::chrono::days{dayNumber}};
    std::chrono::year_month_day ymd{days};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

std::int64_t Date::DayNumber() const {
    std::chrono::year_month_day ymd{std::chrono::year{year},
                                    std::chrono::month{static_cast<unsigned>(month)},
                                    std::chrono::day{static_cast<unsigned>(day)}};
    return std::chrono::sys_days{ymd}.time_since_epoch().count();
}

int Date::DayOfYear() const {
    return static_cast<int>(DaysSince(Date{year, 1, 1})) + 1;
}

bool Date::IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int Date::DaysInMonth(int year, int month) {
    static constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : DAYS[month - 1];
}

// A month outside 1..12 fails here too, because DaysInMonth returns 0 for it and no day fits.
bool Date::IsValid() const {
    return year >= -32767 && year <= 32767 && day >= 1 && day <= DaysInMonth(year, month);
}

std::string Date::ToString() const {
    return fmt::format("{0:04}-{1:02}-{2:02}", year, month, day);
}

std::optional<Date> Date::Parse(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    auto number = [&](std::size_t from, std::size_t count) {
        int value = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            // -1 marks a non-digit. The caller must test the year for it separately, since IsValid
            // accepts negative years.
            if (text[i] < '0' || text[i] > '9') return -1;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    Date date{number(0, 4), number(5, 2), number(8, 2)};
    if (date.year < 0 || date.month < 0 || date.day < 0 || !date.IsValid()) return std::nullopt;
    return date;
}

std::int64_t LocalDateTime::WallSeconds() const {
    return date.DayNumber() * SECONDS_PER_DAY + hour * 3600 + minute * 60 + second;
}

LocalDateTime LocalDateTime::FromWallSeconds(std::int64_t seconds) {
    std::int64_t dayNumber = FloorDiv(seconds, SECONDS_PER_DAY);
    // Flooring keeps this in 0..86399 even before 1970: for -1 second the day is -1 and this is
    // 86399, giving 1969-12-31 23:59:59.
    std::int64_t inDay = seconds - dayNumber * SECONDS_PER_DAY;
    return {Date::FromDayNumber(dayNumber), static_cast<int>(inDay / 3600),
            static_cast<int>(inDay / 60 % 60), static_cast<int>(inDay % 60)};
}

std::string LocalDateTime::ToString() const {
    return fmt::format("{0} {1:02}:{2:02}:{3:02}", date.ToString(), hour, minute, second);
}

}  // namespace engine
