// The server's own rules, without a network: display names, board names, what a replay must
// be to fit a board, the rate limits and the bounded queue.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>

#include "app/replay/ReplayFile.h"
#include "gameplay/DailySeed.h"
#include "server/Board.h"
#include "server/Players.h"
#include "server/RateLimiter.h"
#include "server/ReplayCheck.h"
#include "server/VerificationQueue.h"

namespace hexfall::server {
namespace {

TEST(DisplayName, TakesPrintableNamesAndRefusesHiddenOrReorderingCharacters) {
    for (const char* good : {"Ann", "Zoë 2", "小龍", "a b c"})
        EXPECT_EQ(CheckDisplayName(good), std::nullopt) << good;
    struct Case {
        std::string name;
        const char* reason;
    };
    // The 25 x's stay within the 64-byte limit and break the 24-character one. The 70 x's break
    // both, yet the byte reason must appear in the answer. The literal with U+2066 is split before
    // "b" because a hex escape swallows the hex digits that follow it, and b is one.
    for (const Case& c : {
             Case{"", "empty"}, Case{"   ", "only spaces"},
             Case{" Ann", "starts or ends with a space"},
             Case{std::string(25, 'x'), "longer than 24 characters"},
             Case{std::string(70, 'x'), "longer than 64 bytes"}, Case{"Ann\nBob", "U+000A"},
             Case{"Ann\x7f", "U+007F"},
             Case{"evil\xE2\x80\xAEgnp.exe", "U+202E"},  // right-to-left override
             Case{"a\xE2\x81\xA6"
                  "b",
                  "U+2066"},  // left-to-right isolate
             Case{"zero\xE2\x80\x8Bwidth", "U+200B"}, Case{"\xC3", "not valid UTF-8"},
             Case{"\xC0\xAF", "not valid UTF-8"},      // an overlong '/'
             Case{"\xED\xA0\x80", "not valid UTF-8"},  // a surrogate
         }) {
        const std::optional<std::string> why = CheckDisplayName(c.name);
        // ASSERT leaves the test when a name was accepted, since the next line dereferences the
        // optional.
        ASSERT_TRUE(why) << c.name;
        EXPECT_NE(why->find(c.reason), std::string::npos) << c.name << ": " << *why;
    }
}

TEST(PlayerKey, OnlyItsHashIsKeptAndItsShapeIsChecked) {
    const std::string key(64, 'a');
    EXPECT_TRUE(IsWellFormedKey(key));
    EXPECT_EQ(HashKey(key).size(), 64u);
    EXPECT_NE(HashKey(key), key);
    EXPECT_NE(HashKey(key), HashKey(std::string(64, 'b')));
    // The lengths 31 and 129 are refused on either side of the accepted 64. The last two keys are
    // 47 and 41 characters long, between a refused and an accepted length, and hold characters of
    // another kind.
    for (const std::string& bad : {std::string(), std::string(31, 'a'), std::string(129, 'a'),
                                   std::string(40, 'a') + "'; DROP", std::string(40, 'a') + " "})
        EXPECT_FALSE(IsWellFormedKey(bad)) << bad;
}

TEST(BoardName, DailyDatesAndTheBestBoardOnly) {
    EXPECT_EQ(Board::Parse("best")->Key(), "best");
    EXPECT_EQ(Board::Parse("daily/2027-01-05")->Key(), "daily/2027-01-05");
    // The match is exact: case counts, nothing may follow the date, and the date must exist in the
    // calendar, which 30 February does not.
    for (const char* bad :
         {"", "Best", "daily/", "daily/2027-02-30", "daily/2027-01-05/x", "weekly/2027-01-05"})
        EXPECT_FALSE(Board::Parse(bad)) << bad;
}

// Holds a replay that fits and the rules it is checked against. gtest builds a new fixture for
// each test, so changes to either do not leak into the next test.
class ReplayFit : public ::testing::Test {
protected:
    ReplayFit() {
        rules.contentVersion = "0123456789abcdef";
        rules.today = {2027, 1, 5};
        daily.contentVersion = rules.contentVersion;
        daily.flags = Replay::DAILY | Replay::HEADLESS;
        daily.dailyDate = "2027-01-05";
        // The seed is derived from the day and the content version, so both must be set in rules
        // before this line; otherwise the replay would not carry the seed of its day.
        daily.dailySeed = DailySeed(rules.today, rules.contentVersion);
        daily.frames = 5000;
        daily.games = {{4900, 30, 80}};
    }
    std::optional<std::string> Check(const Replay& r, const char* board) {
        // Reads the fixture's rules at the time of the call, so a test has to change that member.
        // The board must be a name that Parse accepts, because the result is dereferenced.
        return CheckReplayFits(r, *Board::Parse(board), rules);
    }
    ReplayRules rules;
    Replay daily;
};

TEST_F(ReplayFit, ADailyFitsItsDayAndTheBestBoard) {
    EXPECT_EQ(Check(daily, "daily/2027-01-05"), std::nullopt);
    EXPECT_EQ(Check(daily, "best"), std::nullopt);
    // Finished just before midnight, sent just after.
    rules.today = {2027, 1, 6};
    EXPECT_EQ(Check(daily, "daily/2027-01-05"), std::nullopt);
}

TEST_F(ReplayFit, WhatDoesNotFitIsRefusedWithItsReason) {
    struct Case {
        const char* what;
        std::function<void(Replay&, ReplayRules&)> change;
        const char* board;
        const char* reason;
    };
    // Each entry names a change, a board and a piece of the expected reason. "other date" changes
    // nothing: the replay stays good, and the mismatch comes from asking for the board of the day
    // before.
    const Case cases[] = {
        {"other content", [](Replay& r, ReplayRules&) { r.contentVersion = "ffffffffffffffff"; },
         "daily/2027-01-05", "played with content ffffffffffffffff"},
        {"other seed", [](Replay& r, ReplayRules&) { r.dailySeed ^= 1; }, "daily/2027-01-05",
         "is not the seed of 2027-01-05"},
        {"other date", [](Replay&, ReplayRules&) {}, "daily/2027-01-04",
         "is the daily of 2027-01-05, not of 2027-01-04"},
        {"a closed day",
         [](Replay&, ReplayRules& rules) {
             rules.today = {2027, 1, 9};
         },
         "daily/2027-01-05", "is closed"},
        {"a day to come",
         [](Replay&, ReplayRules& rules) {
             rules.today = {2027, 1, 4};
         },
         "daily/2027-01-05", "is closed"},
        {"not a daily", [](Replay& r, ReplayRules&) { r.flags &= ~Replay::DAILY; },
         "daily/2027-01-05", "is not a daily challenge"},
        {"too many games",
         [](Replay& r, ReplayRules& rules) { r.games.assign(rules.maxGames + 1, r.games[0]); },
         "best", "holds 21 games"},
        {"too many frames", [](Replay& r, ReplayRules& rules) { r.frames = rules.maxFrames + 1; },
         "best", "frames; a board takes at most"},
        {"the console", [](Replay& r, ReplayRules&) { r.flags |= Replay::CONSOLE; }, "best",
         "developer console"},
        {"a kept run",
         [](Replay& r, ReplayRules&) {
             r.dataFiles = {{"run.json", "{}"}};
         },
         "best", "starts from a kept run"},
    };
    for (const Case& c : cases) {
        Replay r = daily;
        // The replay is copied, but the rules are changed in place because Check reads the member.
        // They are put back before the ASSERT, so the next entry starts from the usual values.
        ReplayRules saved = rules;
        c.change(r, rules);
        const std::optional<std::string> why = Check(r, c.board);
        rules = saved;
        ASSERT_TRUE(why) << c.what;
        EXPECT_NE(why->find(c.reason), std::string::npos) << c.what << ": " << *why;
    }
}

TEST(RateLimit, ABurstThenTheRefillRate) {
    // Refills 2 tokens a second and holds at most 3, so three calls pass at one instant and the
    // fourth is refused. The next token is half a second away, which the retry hint gives as 1.
    // After 500 ms, 2 x 0.5 = 1 token is back: one call passes and the next does not.
    RateLimiter limiter(2.0, 3.0);
    const auto start = RateLimiter::Clock::time_point{} + std::chrono::hours(1);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.Allow("ann", start)) << i;
    EXPECT_FALSE(limiter.Allow("ann", start));
    EXPECT_EQ(limiter.RetryAfterSeconds("ann", start), 1);
    EXPECT_TRUE(limiter.Allow("bob", start)) << "each name has its own bucket";
    EXPECT_TRUE(limiter.Allow("ann", start + std::chrono::milliseconds(500)));
    EXPECT_FALSE(limiter.Allow("ann", start + std::chrono::milliseconds(500)));
}

TEST(Queue, AFullQueueRefusesAtOnceRatherThanGrowing) {
    std::promise<void> release;
    // A shared_future can be copied into the job function, and every job waits on the same
    // release, so the single worker stays busy until the test lets it go.
    std::shared_future<void> released = release.get_future().share();
    VerificationQueue queue(1, 2, [released](const std::string& replay) {
        released.wait();
        PlaybackResult r;
        r.matched = true;
        // The length of the replay text comes back as the wave, which tells the test whose result
        // a future holds.
        r.wave = static_cast<int>(replay.size());
        return r;
    });
    auto first = queue.Submit("a");  // taken by the worker
    ASSERT_TRUE(first);
    // The worker takes the first job; the next two wait, the one after is refused.
    for (int i = 0; i < 100 && queue.Waiting() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The first job should have left the waiting list by now; while it still counted there, "bb"
    // and "ccc" would not both fit in the two places.
    auto second = queue.Submit("bb");
    auto third = queue.Submit("ccc");
    ASSERT_TRUE(second && third);
    EXPECT_FALSE(queue.Submit("dddd"));
    EXPECT_GE(queue.RetryAfterSeconds(), 1);
    release.set_value();
    EXPECT_EQ(first->get().wave, 1);
    EXPECT_EQ(third->get().wave, 3);
}

}  // namespace
}  // namespace hexfall::server
