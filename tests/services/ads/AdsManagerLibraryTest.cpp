// The ads manager over the real substitute library, each failure case reproduced through the
// library's configuration: the callbacks come from its worker thread, with its own timing.

#include <gtest/gtest.h>

#include <ostream>

#include <map>
#include <string>
#include <vector>

#include "AdsFixture.h"
#include "PublisherEnvironment.h"

namespace hexfall::test {
namespace {

using DizedavedaVEV::AdAvailableStatus;
using L = AdsManager::LocationList;
using Options = PublisherEnvironment::Options;

// These tests configure the library through PublisherEnvironment, drive the manager with one
// operation, and run host frames until an awaited event or log line turns up. They then compare
// the list of recorded events, in order, with what the case expects. StartReady is the common
// opening; the cases that look at readiness, at the first feed status or at early log lines apply
// their options themselves, because StartReady throws those events and lines away. The
// configuration has to be applied before MakeAds, and the events have to be taken between steps,
// since the waits look at everything recorded so far.
class AdsManagerLibraryTest : public AdsFixture {
protected:
    // Shutdown is static, so the bridge it closes is shared by the whole process and could
    // otherwise carry over from one test to the next.
    void SetUp() override { DizedavedaVEV::DizedavedaVEV::Shutdown(); }
    // The base goes first, so the library keeps its configuration until the manager's own teardown
    // is done.
    void TearDown() override {
        AdsFixture::TearDown();
        PublisherEnvironment::Clear();
    }

    /// Builds the manager over the library set up with `options`, waits for readiness and the
    /// feed status that follows it, and forgets the events so far.
    void StartReady(Options options) {
        // Inserts only when the key is absent, so a test that sets its own feed status keeps it.
        // Some status is needed because the wait below ends on the feed event.
        options.try_emplace("MORE_GAMES_STATUS", "NOT_AVAILABLE");
        PublisherEnvironment::Apply(options);
        MakeAds();
        // The fatal assertions need a function that returns void. When one fails it ends this
        // helper, not the test that called it.
        ASSERT_NE(ads->Sdk(), nullptr);
        // The feed status comes after OnReady, so waiting for it rather than for readiness keeps
        // it from landing among the events a test compares later.
        ASSERT_TRUE(RunUntil([&] { return CountOf("OnMoreFreeGamesStatusChanged") == 1; }));
        ASSERT_TRUE(ads->SdkReady());
        Take();
        logLines->Clear();
    }
    // Looks at events recorded since the last Take, so an event left over from an earlier step
    // would end the wait at once.
    bool RunUntilSeen(const std::string& event) {
        return RunUntil([&] { return Saw(event); });
    }
};

// Rewarded videos: every sequence the library can produce ends with one answer to the request.

struct VideoRow {
    const char* name;
    Options options;
    // The complete list in order. It must not be empty, because its last entry is the event the
    // test waits for.
    Strings expected;
    // Lets a failure message show the row's name instead of the raw bytes of the struct.
    friend std::ostream& operator<<(std::ostream& os, const VideoRow& row) {
        return os << row.name;
    }
};

class RewardedVideoRows : public AdsManagerLibraryTest,
                          public ::testing::WithParamInterface<VideoRow> {};

// Runs one request against each configuration and checks both the events and the bookkeeping left
// behind.
TEST_P(RewardedVideoRows, EndWithOneAnswer) {
    const VideoRow& row = GetParam();
    StartReady(row.options);
    ads->ShowIV(L::continue_iv, "revive_iv");
    ASSERT_TRUE(RunUntilSeen(row.expected.back())) << ::testing::PrintToString(events);
    // The extra frames give a second answer or a late event the chance to show up and break the
    // exact comparison.
    host.RunFrames(5);
    EXPECT_EQ(events, row.expected);
    // Once the request is answered, neither a waiting id nor a recorded reward may be left to
    // affect the next video.
    EXPECT_EQ(ads->PendingIVId(), "");
    EXPECT_TRUE(ads->DistributedRewards().empty());
}

// The reward comes before the close. It answers the request, and the close that follows adds no
// OnAdsRewardNotReceived.
const Strings REWARD_THEN_CLOSE = {
    "OnAdsRewardRequest continue_iv revive_iv", "OnAdsWillDisplay continue_iv INCENTIVIZED",
    "OnAdsRewardReceived continue_iv revive_iv", "OnAdsClosedDisplay continue_iv INCENTIVIZED"};
// A refused video is neither displayed nor closed, so the refusal itself has to bring the negative
// answer.
const Strings REFUSED = {"OnAdsRewardRequest continue_iv revive_iv",
                         "OnAdsWillNotDisplay continue_iv INCENTIVIZED",
                         "OnAdsRewardNotReceived continue_iv revive_iv"};

// Three different causes of refusal give the same events. REWARD_RATE 0 still shows the video, so
// its negative answer waits for the close, while REWARDED_AVAILABLE 0 changes the availability
// answer without stopping the video.
INSTANTIATE_TEST_SUITE_P(
    Rows, RewardedVideoRows,
    ::testing::Values(
        VideoRow{"RewardThenClose", {}, REWARD_THEN_CLOSE},
        VideoRow{"ClosedWithoutReward",
                 {{"REWARD_RATE", "0"}},
                 {"OnAdsRewardRequest continue_iv revive_iv",
                  "OnAdsWillDisplay continue_iv INCENTIVIZED",
                  "OnAdsClosedDisplay continue_iv INCENTIVIZED",
                  "OnAdsRewardNotReceived continue_iv revive_iv"}},
        VideoRow{"RefusedNoFill", {{"REWARDED_FILL_RATE", "0"}}, REFUSED},
        VideoRow{"RefusedOffline", {{"OFFLINE", "1"}}, REFUSED},
        VideoRow{"RefusedServer", {{"REWARDED_FAIL_REASON", "INVALID_SERVER_RESPONSE"}}, REFUSED},
        VideoRow{"NotAvailableStillPlays", {{"REWARDED_AVAILABLE", "0"}}, REWARD_THEN_CLOSE}),
    [](const auto& info) { return std::string(info.param.name); });

// Availability answers and the connection check that reads them.

struct AvailabilityRow {
    const char* name;
    Options options;
    // The status held for continue_iv once the answer has been handled.
    AdAvailableStatus stored;
    bool connected;
    friend std::ostream& operator<<(std::ostream& os, const AvailabilityRow& row) {
        return os << row.name;
    }
};

class AvailabilityRows : public AdsManagerLibraryTest,
                         public ::testing::WithParamInterface<AvailabilityRow> {};

// CheckAdAvailable first stores NOT_AVAILABLE for a placement it has not seen, and the library's
// answer then replaces it. The event is raised even when the answer names an unknown location, so
// the wait ends in every row.
TEST_P(AvailabilityRows, StoreTheAnswerForTheConnectionCheck) {
    const AvailabilityRow& row = GetParam();
    StartReady(row.options);
    ads->CheckAdAvailable(L::continue_iv);
    ASSERT_TRUE(RunUntilSeen("OnAdsAvailableStatusChanged"));
    EXPECT_EQ(ads->LocationToStatus().at(L::continue_iv), row.stored);
    EXPECT_EQ(Connected(L::continue_iv), row.connected);
}

// Where the expected status equals the first guess, as in Offline, the awaited event is what shows
// that an answer came. With REWARDED_CAP 0 the cap is reached before any video is shown.
INSTANTIATE_TEST_SUITE_P(
    Rows, AvailabilityRows,
    ::testing::Values(AvailabilityRow{"Available", {}, AdAvailableStatus::AVAILABLE, true},
                      AvailabilityRow{
                          "Offline", {{"OFFLINE", "1"}}, AdAvailableStatus::NOT_AVAILABLE, false},
                      AvailabilityRow{"CappedFromTheStart",
                                      {{"REWARDED_CAP", "0"}},
                                      AdAvailableStatus::CAPPING_REACHED,
                                      false},
                      AvailabilityRow{"VideoNotAvailable",
                                      {{"REWARDED_AVAILABLE", "0"}},
                                      AdAvailableStatus::NOT_AVAILABLE,
                                      false},
                      // The answer names another location: nothing is stored over the first guess.
                      AvailabilityRow{"UnknownLocation",
                                      {{"REPORT_LOCATION", "elsewhere"}},
                                      AdAvailableStatus::NOT_AVAILABLE,
                                      false}),
    [](const auto& info) { return std::string(info.param.name); });

// With a cap of 1 the first video is rewarded and uses up the session, the next availability
// answer is CAPPING_REACHED, and the second request is refused.
TEST_F(AdsManagerLibraryTest, OneVideoPerSessionThenCappedAndRefused) {
    StartReady({{"REWARDED_CAP", "1"}});
    ads->ShowIV(L::continue_iv, "revive_iv");
    ASSERT_TRUE(RunUntilSeen("OnAdsClosedDisplay continue_iv INCENTIVIZED"));
    EXPECT_EQ(CountOf("OnAdsRewardReceived continue_iv revive_iv"), 1u);
    Take();

    ads->CheckAdAvailable(L::continue_iv);
    ASSERT_TRUE(RunUntilSeen("OnAdsAvailableStatusChanged"));
    EXPECT_EQ(ads->LocationToStatus().at(L::continue_iv), AdAvailableStatus::CAPPING_REACHED);
    EXPECT_FALSE(Connected(L::continue_iv));
    // Drops the availability event, so the final comparison begins with the second request.
    Take();

    // The stored CAPPING_REACHED does not hold ShowIV back: the request is announced and goes to
    // the library, which refuses it.
    ads->ShowIV(L::continue_iv, "revive_iv");
    ASSERT_TRUE(RunUntilSeen("OnAdsRewardNotReceived continue_iv revive_iv"));
    EXPECT_EQ(events, REFUSED);
}

// StartReady would wait in vain here, as readiness never comes; the logged error is the sign to go
// on.
TEST_F(AdsManagerLibraryTest, NeverReadyLibraryLeavesEveryOperationRefused) {
    PublisherEnvironment::Apply({{"SDK_READY", "0"}});
    MakeAds();
    ASSERT_TRUE(RunUntil([&] {
        return logLines->Contains(
            "OnError errorCode : SDK_NOT_READY errorMessage: SDK initialisation failed");
    }));
    ads->ShowIV(L::continue_iv, "revive_iv");
    ads->CheckAdAvailable(L::continue_iv);
    EXPECT_TRUE(logLines->Contains("ads sdk not initialized"));
    EXPECT_FALSE(Connected(L::continue_iv));
    host.RunFrames(20);
    // ShowIV announces its request before it looks at readiness, so that one event remains and no
    // answer follows it.
    EXPECT_EQ(events, Strings{"OnAdsRewardRequest continue_iv revive_iv"});
    EXPECT_FALSE(ads->SdkReady());
}

TEST_F(AdsManagerLibraryTest, OperationsBeforeALateReadinessAreRefused) {
    // The delay is a minute, far longer than the few frames run below, so the manager is still
    // waiting throughout the test.
    PublisherEnvironment::Apply({{"READY_DELAY_MS", "60000"}});
    MakeAds();
    ads->ShowBanner(L::in_game_banner);
    EXPECT_TRUE(logLines->Contains("ads sdk not initialized"));
    host.RunFrames(5);
    EXPECT_FALSE(ads->SdkReady());
    EXPECT_TRUE(events.empty());
}

// Error code 3 is logged as SDK_IS_CLOSED. It raises no event and does not take readiness away.
TEST_F(AdsManagerLibraryTest, LibraryErrorIsOnlyLogged) {
    PublisherEnvironment::Apply({{"ERROR_CODE", "3"},
                                 {"ERROR_MESSAGE", "closed for maintenance"},
                                 {"MORE_GAMES_STATUS", "NOT_AVAILABLE"}});
    MakeAds();
    ASSERT_TRUE(RunUntil([&] {
        return logLines->Contains(
            "OnError errorCode : SDK_IS_CLOSED errorMessage: closed for maintenance");
    }));
    host.RunFrames(2);
    EXPECT_EQ(events, (Strings{"OnReady", "OnMoreFreeGamesStatusChanged NOT_AVAILABLE"}));
    EXPECT_TRUE(ads->SdkReady());
}

// The library reports everything under a location the manager does not know. Display and close are
// passed on with that text, but the request for continue_iv gets neither a reward nor a refusal.
TEST_F(AdsManagerLibraryTest, RewardForAnUnknownLocationIsIgnored) {
    StartReady({{"REPORT_LOCATION", "elsewhere"}});
    ads->ShowIV(L::continue_iv, "revive_iv");
    ASSERT_TRUE(RunUntilSeen("OnAdsClosedDisplay elsewhere INCENTIVIZED"));
    host.RunFrames(5);
    EXPECT_EQ(events, (Strings{"OnAdsRewardRequest continue_iv revive_iv",
                               "OnAdsWillDisplay elsewhere INCENTIVIZED",
                               "OnAdsClosedDisplay elsewhere INCENTIVIZED"}));
    // The log line proves that the reward did arrive and was dropped, not that it was never sent.
    EXPECT_TRUE(logLines->Contains("AdReward location : elsewhere"));
    EXPECT_TRUE(ads->DistributedRewards().empty());
}

TEST_F(AdsManagerLibraryTest, RefusedInterstitialWithoutPendingVideoAnswersNoVideo) {
    StartReady({{"INTERSTITIAL_FILL_RATE", "0"}});
    ads->ShowInterstitial(L::continue_interstitial);
    ASSERT_TRUE(RunUntilSeen("OnAdsWillNotDisplay continue_interstitial INTERSTITIAL"));
    host.RunFrames(5);
    EXPECT_EQ(events, Strings{"OnAdsWillNotDisplay continue_interstitial INTERSTITIAL"});
}

// Eight requests at a fill rate of one half, with a fixed seed so that each run draws the same
// outcomes.
TEST_F(AdsManagerLibraryTest, HalfFilledVideosEachEndWithExactlyOneAnswer) {
    StartReady({{"REWARDED_FILL_RATE", "0.5"}, {"INTERSTITIAL_FILL_RATE", "0.5"}, {"SEED", "42"}});
    std::map<std::string, int> outcomes;
    for (int i = 0; i < 8; ++i) {
        // A separate id for each round keeps a late answer to one video from counting for the
        // next.
        const std::string id = "video_" + std::to_string(i);
        ads->ShowIV(L::unlock_theme_iv, id);
        const std::string received = "OnAdsRewardReceived unlock_theme_iv " + id;
        const std::string refused = "OnAdsRewardNotReceived unlock_theme_iv " + id;
        // A filled video is awaited until its close, not just its reward. Otherwise the close
        // could arrive in the next round and end that wait too early.
        ASSERT_TRUE(RunUntil([&] {
            return Saw(refused) || Saw("OnAdsClosedDisplay unlock_theme_iv INCENTIVIZED");
        }));
        host.RunFrames(2);
        EXPECT_EQ(CountOf(received) + CountOf(refused), 1u) << ::testing::PrintToString(events);
        ++outcomes[Saw(received) ? "filled" : "refused"];
        Take();
    }
    // Both outcomes must occur, or the loop has tested only one path. A changed seed could give
    // eight equal draws and fail here; a missing key reads as 0.
    EXPECT_GT(outcomes["filled"], 0);
    EXPECT_GT(outcomes["refused"], 0);
}

// The banner expands after 2 ms and shrinks back after 3 ms more. Minimising does not close it:
// the close event comes only after HideBanner.
TEST_F(AdsManagerLibraryTest, ExpandedBannerIsAnnouncedAndMinimised) {
    StartReady({{"BANNER_EXPAND_AFTER_MS", "2"}, {"BANNER_EXPANDED_MS", "3"}});
    ads->ShowBanner(L::in_game_banner);
    ASSERT_TRUE(RunUntilSeen("OnBannerMinimized"));
    EXPECT_EQ(events, (Strings{"OnAdsWillDisplay in_game_banner BANNER", "OnBannerExpanded",
                               "OnBannerMinimized"}));
    ads->HideBanner();
    ASSERT_TRUE(RunUntilSeen("OnAdsClosedDisplay in_game_banner BANNER"));
}

struct FeedRow {
    const char* status;
    const char* expected;
};

class MoreGamesRows : public AdsManagerLibraryTest,
                      public ::testing::WithParamInterface<FeedRow> {};

// Checks the first feed status itself, so it cannot use StartReady, which takes that event away.
TEST_P(MoreGamesRows, FeedStatusFollowsReadiness) {
    PublisherEnvironment::Apply({{"MORE_GAMES_STATUS", GetParam().status}});
    MakeAds();
    const std::string expected = std::string("OnMoreFreeGamesStatusChanged ") + GetParam().expected;
    ASSERT_TRUE(RunUntilSeen(expected));
    EXPECT_EQ(events, (Strings{"OnReady", expected}));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, MoreGamesRows,
    ::testing::Values(FeedRow{"AVAILABLE", "AVAILABLE"}, FeedRow{"NOT_AVAILABLE", "NOT_AVAILABLE"},
                      FeedRow{"AVAILABLE_WITH_NEW_GAMES", "AVAILABLE_WITH_NEW_GAMES"}),
    [](const auto& info) { return std::string(info.param.status); });

// The status given here overrides StartReady's default. StartReady has already taken the first
// feed event, so the AVAILABLE awaited below can only follow the opening of the feed.
TEST_F(AdsManagerLibraryTest, OpeningAFeedWithNewGamesMarksThemSeen) {
    StartReady({{"MORE_GAMES_STATUS", "AVAILABLE_WITH_NEW_GAMES"}});
    ads->ShowMoreGames();
    ASSERT_TRUE(RunUntilSeen("OnMoreFreeGamesStatusChanged AVAILABLE"));
}

}  // namespace
}  // namespace hexfall::test
