/*
 * Turns local wall-clock times into tagged tick counts and back, and reads dates from text. Encode
 * goes from local to universal seconds, then to ticks, then adds the kind bits; Decode runs the
 * same steps backwards. Both depend on the C library's time zone, so the same number can decode to
 * different wall times on different machines.
 */
#include "engine/platform/DateTimeBinary.h"

#include <cstdio>
#include <ctime>

namespace engine {

namespace {

constexpr std::int64_t kTicksPerSecond = 10'000'000;
// Ticks from year 1 to 1970: 719,162 days of 86,400 seconds, at ten million ticks each.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
constexpr std::uint64_t kKindMask = 0xC000000000000000ull;
constexpr std::uint64_t kTicksMask = 0x3FFFFFFFFFFFFFFFull;
constexpr std::uint64_t kKindUtc = 0x4000000000000000ull;
constexpr std::uint64_t kKindLocal = 0x8000000000000000ull;

/// Offset of local time from universal time at the given universal instant, in seconds.
std::int64_t LocalOffsetAtUtc(std::int64_t utcSeconds) {
    std::time_t t = static_cast<std::time_t>(utcSeconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    return static_cast<std::int64_t>(local.tm_gmtoff);
}

/// Universal seconds of a local wall time, via the C library's zone rules.
std::int64_t UtcFromLocal(const LocalDateTime& l) {
    std::tm tm{};
    tm.tm_year = l.Year() - 1900;
    tm.tm_mon = l.Month() - 1;
    tm.tm_mday = l.Day();
    tm.tm_hour = l.hour;
    tm.tm_min = l.minute;
    tm.tm_sec = l.second;
    // Lets mktime decide whether daylight saving applies; 0 would claim standard time and shift
    // summer times in zones that have it.
    tm.tm_isdst = -1;
    std::time_t t = std::mktime(&tm);
    // When mktime can't convert the time, the wall clock is taken as universal time.
    if (t == static_cast<std::time_t>(-1)) return l.WallSeconds();
    return static_cast<std::int64_t>(t);
}

}  // namespace

std::int64_t DateTimeBinary::Encode(const LocalDateTime& local) {
    std::int64_t ticks = UtcFromLocal(local) * kTicksPerSecond + kUnixEpochTicks;
    // Times before year 1 have negative ticks, whose sign bits would survive the mask as a huge
    // value.
    if (ticks < 0) ticks = 0;
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(ticks) & kTicksMask) | kKindLocal);
}

LocalDateTime DateTimeBinary::Decode(std::int64_t binary) {
    auto bits = static_cast<std::uint64_t>(binary);
    std::uint64_t kind = bits & kKindMask;
    auto ticks = static_cast<std::int64_t>(bits & kTicksMask);
    std::int64_t seconds = (ticks - kUnixEpochTicks) / kTicksPerSecond;
    // Keep to years 1..9999, the span the form can name.
    constexpr std::int64_t kMin = -62'135'596'800, kMax = 253'402'300'799;
    // Clamped before the offset lookup, so localtime_r gets only instants within these years.
    if (seconds < kMin) seconds = kMin;
    if (seconds > kMax) seconds = kMax;
    if (kind == kKindUtc || kind == kKindLocal) seconds += LocalOffsetAtUtc(seconds);
    return LocalDateTime::FromWallSeconds(seconds);
}

std::optional<LocalDateTime> DateTimeBinary::Parse(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char sep = 0;
    char tail = 0;
    LocalDateTime out;
    bool ok = false;
    // The final %c detects trailing text: a clean "2024-01-02 03:04:05" fills 7 fields, while an
    // extra "x" makes it 8 and fails. The same trick guards each pattern below.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d%c", &y, &mo, &d, &sep, &h, &mi, &s,
                    &tail) == 7 ||
        std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d%c", &y, &mo, &d, &sep, &h, &mi, &tail) ==
            6) {
        ok = sep == ' ' || sep == 'T';
    } else if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &mo, &d, &tail) == 3) {
        // The time fields are still 0 here, so a bare date means midnight.
        ok = true;
    } else if (std::sscanf(text.c_str(), "%2d/%2d/%4d%c", &d, &mo, &y, &tail) == 3) {
        ok = true;
    }
    if (!ok) return std::nullopt;
    out.date = Date{y, mo, d};
    out.hour = h;
    out.minute = mi;
    out.second = s;
    // The patterns limit only the number of digits, so 31 February or hour 99 gets this far.
    if (!out.date.IsValid() || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59)
        return std::nullopt;
    return out;
}

}  // namespace engine
