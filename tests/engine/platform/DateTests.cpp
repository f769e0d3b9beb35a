#include <gtest/gtest.h>

#include "engine/platform/Date.h"
#include "engine/platform/FakeSystemClock.h"
#include "engine/platform/LocalSystemClock.h"

namespace engine {
namespace {

TEST(DateTest, DayArithmeticCrossesMonthsYearsAndLeapDays) {
    struct Case {
        Date from;
        int days;
        Date expected;
    } cases[] = {
        {{2024, 1, 31}, 1, {2024, 2, 1}},   {{2024, 2, 28}, 1, {2024, 2, 29}},
        {{2023, 2, 28}, 1, {2023, 3, 1}},   {{2024, 12, 31}, 1, {2025, 1, 1}},
        {{2025, 1, 1}, -1, {2024, 12, 31}}, {{2000, 2, 28}, 1, {2000, 2, 29}},
        {{1900, 2, 28}, 1, {1900, 3, 1}},   {{2024, 3, 1}, -366, {2023, 3, 1}},
        {{1970, 1, 1}, -1, {1969, 12, 31}},
    };
    // Each row is checked in both directions, so AddDays and DaysSince must stay exact inverses,
    // negative counts included. From 2024-03-01, -366 gives 2023-03-01 because 29 February 2024
    // lies between.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.ToString() + " + " + std::to_string(c.days));
        EXPECT_EQ(c.from.AddDays(c.days), c.expected);
        EXPECT_EQ(c.expected.DaysSince(c.from), c.days);
    }
    // Day 0 is 1970-01-01; 54 years of 365 days plus 13 leap days put 2024-01-01 at 19723.
    EXPECT_EQ((Date{1970, 1, 1}.DayNumber()), 0);
    EXPECT_EQ(Date::FromDayNumber(19723), (Date{2024, 1, 1}));
}

TEST(DateTest, DayOfYearAndValidity) {
    EXPECT_EQ((Date{2023, 1, 1}.DayOfYear()), 1);
    EXPECT_EQ((Date{2023, 12, 31}.DayOfYear()), 365);
    EXPECT_EQ((Date{2024, 12, 31}.DayOfYear()), 366);
    EXPECT_EQ((Date{2024, 3, 1}.DayOfYear()), 61);
    EXPECT_TRUE((Date{2024, 2, 29}.IsValid()));
    EXPECT_FALSE((Date{2023, 2, 29}.IsValid()));
    EXPECT_FALSE((Date{2023, 13, 1}.IsValid()));
    EXPECT_FALSE((Date{2023, 4, 31}.IsValid()));
    EXPECT_FALSE((Date{2023, 1, 0}.IsValid()));
    EXPECT_LT((Date{2023, 12, 31}), (Date{2024, 1, 1}));
}

TEST(LocalDateTimeTest, SecondsRollOverIntoDaysBothWays) {
    LocalDateTime lateNight{{2024, 12, 31}, 23, 59, 30};
    EXPECT_EQ(lateNight.AddSeconds(45), (LocalDateTime{{2025, 1, 1}, 0, 0, 15}));
    LocalDateTime epoch{{1970, 1, 1}, 0, 0, 0};
    EXPECT_EQ(epoch.AddSeconds(-1), (LocalDateTime{{1969, 12, 31}, 23, 59, 59}));
    EXPECT_EQ(lateNight.ToString(), "2024-12-31 23:59:30");
}

TEST(SystemClockTest, FakeClockStandsStillUntilMoved) {
    FakeSystemClock clock(LocalDateTime{{2024, 2, 28}, 23, 0, 0});
    EXPECT_EQ(clock.Now(), clock.Now());
    clock.AdvanceSeconds(3600);
    EXPECT_EQ(clock.Today(), (Date{2024, 2, 29}));
    EXPECT_EQ(clock.Now().hour, 0);
    // From 29 February 2024, 365 days reach 28 February 2025, one day short of 1 March.
    clock.AdvanceDays(365);
    EXPECT_EQ(clock.Today(), (Date{2025, 2, 28}));
}

TEST(SystemClockTest, LocalClockGivesAValidCurrentDate) {
    LocalDateTime now = LocalSystemClock().Now();
    EXPECT_TRUE(now.date.IsValid()) << now.ToString();
    EXPECT_GE(now.Year(), 2024);
    EXPECT_LT(now.hour, 24);
}

TEST(DateTest, ParseTakesExactlyAValidYearMonthDay) {
    EXPECT_EQ(Date::Parse("2027-01-05"), (Date{2027, 1, 5}));
    EXPECT_EQ(Date::Parse("2024-02-29"), (Date{2024, 2, 29}));
    for (const char* bad : {"2023-02-29", "2027-13-01", "2027-00-10", "2027-1-05", "2027-01-05 ",
                            "27-01-05", "2027/01/05", "2027-01-0x", "+027-01-05", ""})
        EXPECT_FALSE(Date::Parse(bad).has_value()) << bad;
}

TEST(SystemClockTest, LocalClockGivesUtcWithinADayOfLocalTime) {
    LocalSystemClock clock;
    const std::int64_t gap = clock.Now().WallSeconds() - clock.UtcNow().WallSeconds();
    EXPECT_LE(gap < 0 ? -gap : gap, 14 * 3600 + 60) << "time zones stay within 14 hours of UTC";
    FakeSystemClock fake;
    EXPECT_EQ(fake.UtcNow(), fake.Now());
}

}  // namespace
}  // namespace engine
