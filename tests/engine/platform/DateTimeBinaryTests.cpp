/*
 * Checks the 64-bit form of a local date-time in both directions, and the parsing of date text.
 * Local times depend on the process's zone, so the fixture sets TZ to UTC before each test and
 * puts the earlier setting back afterwards. One test switches zone midway to see the hours shift.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "engine/platform/DateTimeBinary.h"

namespace engine {
namespace {

// Pins the time zone so that the encoded instants are known values.
class DateTimeBinaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The value is copied because setenv may invalidate the pointer from getenv. hadTz tells
        // an unset TZ from an empty one, which TearDown must restore differently.
        const char* tz = std::getenv("TZ");
        saved = tz ? tz : "";
        hadTz = tz != nullptr;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override {
        if (hadTz)
            setenv("TZ", saved.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    std::string saved;
    bool hadTz = false;
};

TEST_F(DateTimeBinaryTest, LocalTimeIsStoredAsUniversalTicksWithTheTopBit) {
    LocalDateTime newYear{{2024, 1, 1}, 0, 0, 0};
    std::int64_t binary = DateTimeBinary::Encode(newYear);
    // Compared as unsigned, since the top bit makes the signed value negative.
    EXPECT_EQ(static_cast<std::uint64_t>(binary), 638396640000000000ull | 0x8000000000000000ull);
    EXPECT_EQ(DateTimeBinary::Decode(binary), newYear);
}

TEST_F(DateTimeBinaryTest, KindsDecodeAndOtherZonesShiftTheWallClock) {
    std::int64_t ticks = 638396640000000000;  // 2024-01-01 00:00 universal
    EXPECT_EQ(DateTimeBinary::Decode(ticks).ToString(), "2024-01-01 00:00:00");  // unspecified
    EXPECT_EQ(
        DateTimeBinary::Decode(static_cast<std::int64_t>(ticks | 0x4000000000000000ll)).ToString(),
        "2024-01-01 00:00:00");
    setenv("TZ", "EST5", 1);
    tzset();
    std::int64_t local =
        static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks) | 0x8000000000000000ull);
    // EST5 is five hours behind universal time, so midnight becomes 19:00 the day before; encoding
    // adds the hours back.
    EXPECT_EQ(DateTimeBinary::Decode(local).ToString(), "2023-12-31 19:00:00");
    EXPECT_EQ(DateTimeBinary::Encode(DateTimeBinary::Decode(local)), local);
}

TEST_F(DateTimeBinaryTest, ParseAcceptsCommonFormsAndRejectsGarbage) {
    EXPECT_EQ(DateTimeBinary::Parse("2024-12-31")->ToString(), "2024-12-31 00:00:00");
    EXPECT_EQ(DateTimeBinary::Parse("2024-12-31 23:59")->ToString(), "2024-12-31 23:59:00");
    EXPECT_EQ(DateTimeBinary::Parse("2024-12-31T08:05:09")->ToString(), "2024-12-31 08:05:09");
    EXPECT_EQ(DateTimeBinary::Parse("31/12/2024")->ToString(), "2024-12-31 00:00:00");
    for (const char* bad : {"", "tomorrow", "2024-02-30", "2024-12-31x", "2024-12-31 25:00"})
        EXPECT_FALSE(DateTimeBinary::Parse(bad)) << bad;
    // A tick count past the calendar's end yields year 9999.
    EXPECT_EQ(DateTimeBinary::Decode(std::int64_t{0x7FFFFFFFFFFFFFFF}).Year(), 9999);
}

}  // namespace
}  // namespace engine
