// Callback sequences of the simulated ad network: what a banner, interstitial, rewarded video or
// availability request produces under each configured behaviour.
#include "tests/publisher/PublisherFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <utility>

namespace publisher_test {
namespace {

// Selects the library call that SequenceTest makes for a row. A new value needs its own case in
// that switch; without one the row would send no request and then wait for callbacks that nothing
// causes.
enum class Request { Banner, Interstitial, Rewarded, Availability };

// One row of the table: the options to set before the session starts, the request to make, and the
// exact callbacks it must produce, in order.
struct SequenceCase {
    // Becomes the test's name suffix, so it must be unique in the table and use only letters,
    // digits and underscores, as GoogleTest requires.
    const char* name;
    // Applied in order before the session starts. A REPORT_LOCATION option has to be the first
    // entry, because the test looks only at options[0] when it chooses its marker.
    std::vector<std::pair<std::string, std::string>> options;
    Request request;
    const char* location;
    // Its size is also the number of callbacks the test waits for before it compares anything.
    std::vector<Callback> expected;
};

// The four fields are the callback's name, its text and two numbers. Here the text is empty and
// the orientation takes the first number.
Callback Lock(int32_t orientation) {
    return {"LockOrientation", "", orientation, 0};
}
// Copied into rows of SEQUENCES while that array is built, so it has to stay defined above it.
const Callback RESTORE{"RestoreOrientation", "", 0, 0};
Callback Shown(const char* location, int32_t adType) {
    return {"AdWillDisplay", location, adType, 0};
}
Callback Closed(const char* location, int32_t adType) {
    return {"AdWasClosed", location, adType, 0};
}
Callback Reward(const char* location) {
    return {"AdReward", location, 0, 0};
}
// The reason takes the first number and the ad type moves to the second, unlike Shown and Closed,
// where the type comes first. Refused("continue_iv", NO_AD, REWARDED) gives {"AdWillNotDisplay",
// "continue_iv", NO_AD, REWARDED}. Both numbers are int32_t, so swapped arguments would still
// compile.
Callback Refused(const char* location, int32_t reason, int32_t adType) {
    return {"AdWillNotDisplay", location, reason, adType};
}
Callback Status(const char* location, int32_t status) {
    return {"ReceivedAdAvailableStatus", location, status, 0};
}

constexpr int32_t BANNER = DizedavedaVEV_AdType_BANNER;
constexpr int32_t INTERSTITIAL = DizedavedaVEV_AdType_INTERSTITIAL;
constexpr int32_t REWARDED = DizedavedaVEV_AdType_INCENTIVIZED;
constexpr int32_t NETWORK_ERROR = DizedavedaVEV_AdNotDisplayReason_NETWORK_ERROR;
constexpr int32_t NO_AD = DizedavedaVEV_AdNotDisplayReason_NO_AD_AVAILABLE;
constexpr int32_t SERVER = DizedavedaVEV_AdNotDisplayReason_INVALID_SERVER_RESPONSE;
constexpr int32_t PORTRAIT = DizedavedaVEV_Orientation_Portrait;
constexpr int32_t LANDSCAPE = DizedavedaVEV_Orientation_Landscape;

// Rows without options pin the default behaviour: a full-screen ad locks to portrait and restores
// afterwards, and a rewarded video pays out before it closes. A refused request expects the
// refusal alone, with no lock or restore around it, and banners never lock. A cap of zero shows up
// differently by request: showing the ad is refused with NO_AD, while the availability check
// answers CAPPING_REACHED.
const SequenceCase SEQUENCES[] = {
    {"banner_shown", {}, Request::Banner, "in_game_banner", {Shown("in_game_banner", BANNER)}},
    {"banner_no_fill",
     {{"BANNER_FILL_RATE", "0"}},
     Request::Banner,
     "in_game_banner",
     {Refused("in_game_banner", NO_AD, BANNER)}},
    {"banner_offline",
     {{"OFFLINE", "1"}},
     Request::Banner,
     "in_game_banner",
     {Refused("in_game_banner", NETWORK_ERROR, BANNER)}},
    {"interstitial_shown_and_closed",
     {},
     Request::Interstitial,
     "continue_interstitial",
     {Lock(PORTRAIT), Shown("continue_interstitial", INTERSTITIAL),
      Closed("continue_interstitial", INTERSTITIAL), RESTORE}},
    {"interstitial_no_fill",
     {{"INTERSTITIAL_FILL_RATE", "0"}},
     Request::Interstitial,
     "continue_interstitial",
     {Refused("continue_interstitial", NO_AD, INTERSTITIAL)}},
    {"interstitial_server_error",
     {{"INTERSTITIAL_FAIL_REASON", "INVALID_SERVER_RESPONSE"}},
     Request::Interstitial,
     "continue_interstitial",
     {Refused("continue_interstitial", SERVER, INTERSTITIAL)}},
    {"interstitial_capped_at_zero",
     {{"INTERSTITIAL_CAP", "0"}},
     Request::Interstitial,
     "continue_interstitial",
     {Refused("continue_interstitial", NO_AD, INTERSTITIAL)}},
    {"rewarded_reward_then_close",
     {},
     Request::Rewarded,
     "continue_iv",
     {Lock(PORTRAIT), Shown("continue_iv", REWARDED), Reward("continue_iv"),
      Closed("continue_iv", REWARDED), RESTORE}},
    {"rewarded_closed_without_reward",
     {{"REWARD_RATE", "0"}},
     Request::Rewarded,
     "unlock_theme_iv",
     {Lock(PORTRAIT), Shown("unlock_theme_iv", REWARDED), Closed("unlock_theme_iv", REWARDED),
      RESTORE}},
    {"rewarded_no_fill",
     {{"REWARDED_FILL_RATE", "0"}},
     Request::Rewarded,
     "continue_iv",
     {Refused("continue_iv", NO_AD, REWARDED)}},
    {"rewarded_offline",
     {{"OFFLINE", "true"}},
     Request::Rewarded,
     "continue_iv",
     {Refused("continue_iv", NETWORK_ERROR, REWARDED)}},
    {"rewarded_forced_reason_by_number",
     {{"REWARDED_FAIL_REASON", "4"}},
     Request::Rewarded,
     "continue_iv",
     {Refused("continue_iv", DizedavedaVEV_AdNotDisplayReason_CANCELLED, REWARDED)}},
    {"rewarded_capped_at_zero",
     {{"REWARDED_CAP", "0"}},
     Request::Rewarded,
     "unlock_ball_iv",
     {Refused("unlock_ball_iv", NO_AD, REWARDED)}},
    {"rewarded_without_orientation_lock",
     {{"LOCK_ORIENTATION", "none"}},
     Request::Rewarded,
     "continue_iv",
     {Shown("continue_iv", REWARDED), Reward("continue_iv"), Closed("continue_iv", REWARDED)}},
    {"rewarded_landscape_lock",
     {{"LOCK_ORIENTATION", "Landscape"}},
     Request::Rewarded,
     "continue_iv",
     {Lock(LANDSCAPE), Shown("continue_iv", REWARDED), Reward("continue_iv"),
      Closed("continue_iv", REWARDED), RESTORE}},
    {"rewarded_reported_at_unknown_location",
     {{"REPORT_LOCATION", "nowhere"}},
     Request::Rewarded,
     "continue_iv",
     {Lock(PORTRAIT), Shown("nowhere", REWARDED), Reward("nowhere"), Closed("nowhere", REWARDED),
      RESTORE}},
    {"rewarded_empty_location",
     {},
     Request::Rewarded,
     "",
     {{"OnError", "Invalid location", DizedavedaVEV_SDKErrorCode_INVALID_PARAMETERS, 0}}},
    {"availability_available",
     {},
     Request::Availability,
     "unlock_ball_iv",
     {Status("unlock_ball_iv", DizedavedaVEV_AdAvailableStatus_AVAILABLE)}},
    {"availability_offline",
     {{"OFFLINE", "1"}},
     Request::Availability,
     "continue_iv",
     {Status("continue_iv", DizedavedaVEV_AdAvailableStatus_NOT_AVAILABLE)}},
    {"availability_not_available",
     {{"REWARDED_AVAILABLE", "0"}},
     Request::Availability,
     "continue_iv",
     {Status("continue_iv", DizedavedaVEV_AdAvailableStatus_NOT_AVAILABLE)}},
    {"availability_capping_reached",
     {{"REWARDED_CAP", "0"}},
     Request::Availability,
     "unlock_theme_iv",
     {Status("unlock_theme_iv", DizedavedaVEV_AdAvailableStatus_CAPPING_REACHED)}},
};

// Joins the fixture, which supplies the library, the options and the callback log, with one row of
// SEQUENCES per test.
class SequenceTest : public PublisherFixture, public ::testing::WithParamInterface<SequenceCase> {};

// Plays one row from start to end: set options, start the session, make the request, wait for the
// expected number of callbacks, then check their threads and finally their content.
TEST_P(SequenceTest, DeliversTheConfiguredSequenceFromTheWorker) {
    const SequenceCase& sequence = GetParam();
    for (const auto& [key, value] : sequence.options) SetOption(key, value);
    // A fatal failure inside a helper only leaves that helper. The wrapper ends the test as well,
    // so no request is made on a session that failed to start.
    ASSERT_NO_FATAL_FAILURE(StartSession());

    switch (sequence.request) {
        case Request::Banner:
            library->DizedavedaVEV_Ostra_ShowBanner(sequence.location, 0, 0,
                                                    DizedavedaVEV_AdAlign_BOTTOM_CENTER);
            break;
        case Request::Interstitial:
            library->DizedavedaVEV_Ostra_ShowInterstitial(sequence.location);
            break;
        case Request::Rewarded:
            library->DizedavedaVEV_Ostra_ShowIncentivizedAd(sequence.location);
            break;
        case Request::Availability:
            library->DizedavedaVEV_Ostra_CheckIncentivizedAdAvailable(sequence.location);
            break;
    }
    // Callbacks arrive on another thread, so the log may still be empty when the request returns.
    // Waiting here gives the thread check below something to look at.
    ASSERT_TRUE(log.WaitForCount(sequence.expected.size()));
    for (const std::thread::id thread : log.Threads()) {
        EXPECT_NE(thread, std::this_thread::get_id()) << "called back on the caller's thread";
    }
    // Callbacks of a REPORT_LOCATION row name the configured location and not the requested one,
    // so the marker follows that option: the row with "nowhere" passes "nowhere", and the other
    // rows pass "settle_marker".
    const std::string marker =
        sequence.options.empty() || sequence.options[0].first != "REPORT_LOCATION"
            ? "settle_marker"
            : sequence.options[0].second;
    // Compares whole lists, so a missing, additional or reordered callback fails the row just as a
    // wrong field does.
    EXPECT_EQ(Settle(marker), sequence.expected);
}

INSTANTIATE_TEST_SUITE_P(Requests, SequenceTest, ::testing::ValuesIn(SEQUENCES),
                         [](const auto& info) { return std::string(info.param.name); });

using SessionTest = PublisherFixture;

// Calls Init directly, because the start-up callbacks are the subject here; the sequences compared
// after StartSession in the other tests do not contain them.
TEST_F(SessionTest, ReportsReadyOnceThenTheFeedStatusFromItsOwnThread) {
    ASSERT_EQ(Init(), 1);
    ASSERT_TRUE(log.WaitForName("MoreFreeGamesStatusChanged"));
    // A second Init during the session is accepted without a second readiness report.
    EXPECT_EQ(Init(), 1);
    // Taken before Settle runs, so the thread check at the end covers the callbacks logged up to
    // this point.
    const std::vector<std::thread::id> threads = log.Threads();
    EXPECT_EQ(Settle(), (std::vector<Callback>{
                            {"SDKReady", "", 0, 0},
                            {"MoreFreeGamesStatusChanged", "",
                             DizedavedaVEV_MoreFreeGamesStatus_AVAILABLE_WITH_NEW_GAMES, 0}}));
    for (const std::thread::id thread : threads) EXPECT_NE(thread, std::this_thread::get_id());
}

// With a cap of 1, the first rewarded display uses up the allowance. The test then looks at what
// the cap does to the same ad type, to another type, and to a new session.
TEST_F(SessionTest, CappingCountsDisplaysPerAdTypeWithinTheSession) {
    SetOption("REWARDED_CAP", "1");
    ASSERT_NO_FATAL_FAILURE(StartSession());
    // Asked before the display, so the answer is still AVAILABLE even though the show request
    // follows at once. Both are answered in the order of the calls.
    library->DizedavedaVEV_Ostra_CheckIncentivizedAdAvailable("continue_iv");
    library->DizedavedaVEV_Ostra_ShowIncentivizedAd("continue_iv");
    // Six callbacks: one status, then the five of a complete rewarded video.
    EXPECT_EQ(
        SettleAfter(6),
        (std::vector<Callback>{Status("continue_iv", DizedavedaVEV_AdAvailableStatus_AVAILABLE),
                               Lock(PORTRAIT), Shown("continue_iv", REWARDED),
                               Reward("continue_iv"), Closed("continue_iv", REWARDED), RESTORE}));

    // The count belongs to the ad type and not to the location: "unlock_ball_iv" is refused
    // although only "continue_iv" was displayed, while the interstitial still runs. That makes six
    // again: one status, one refusal and four for the interstitial.
    library->DizedavedaVEV_Ostra_CheckIncentivizedAdAvailable("continue_iv");
    library->DizedavedaVEV_Ostra_ShowIncentivizedAd("unlock_ball_iv");
    library->DizedavedaVEV_Ostra_ShowInterstitial("continue_interstitial");
    EXPECT_EQ(SettleAfter(6),
              (std::vector<Callback>{
                  Status("continue_iv", DizedavedaVEV_AdAvailableStatus_CAPPING_REACHED),
                  Refused("unlock_ball_iv", NO_AD, REWARDED), Lock(PORTRAIT),
                  Shown("continue_interstitial", INTERSTITIAL),
                  Closed("continue_interstitial", INTERSTITIAL), RESTORE}));

    // A new session starts a new count.
    library->DizedavedaVEV_Ostra_Close();
    ASSERT_NO_FATAL_FAILURE(StartSession());
    library->DizedavedaVEV_Ostra_CheckIncentivizedAdAvailable("continue_iv");
    EXPECT_EQ(
        SettleAfter(1),
        (std::vector<Callback>{Status("continue_iv", DizedavedaVEV_AdAvailableStatus_AVAILABLE)}));
}

TEST_F(SessionTest, BackPressClosesARunningVideoWithoutRewardAndRefusesASecondAd) {
    // Ten minutes, so the video cannot end by itself while the test runs and only the back press
    // can close it.
    SetOption("REWARDED_DURATION_MS", "600000");
    ASSERT_NO_FATAL_FAILURE(StartSession());
    EXPECT_EQ(library->DizedavedaVEV_Ostra_OnBackPressed(), 0) << "nothing on screen to close";

    library->DizedavedaVEV_Ostra_ShowIncentivizedAd("continue_iv");
    // The press has to come after the display. An earlier one would cancel the request instead,
    // which is the case the next test covers.
    ASSERT_TRUE(log.WaitForName("AdWillDisplay"));
    library->DizedavedaVEV_Ostra_ShowInterstitial("continue_interstitial");
    // Waiting for the refusal before pressing back fixes its place in the log ahead of the close.
    ASSERT_TRUE(log.WaitForName("AdWillNotDisplay"));
    // Returns 1 when the press had an ad to act on and 0 when it had none, as before the show and
    // after the close.
    EXPECT_EQ(library->DizedavedaVEV_Ostra_OnBackPressed(), 1);
    // No AdReward appears, since the video was cut short. The refused interstitial adds neither a
    // lock nor a restore of its own, so the running video keeps its single pair.
    EXPECT_EQ(SettleAfter(5),
              (std::vector<Callback>{
                  Lock(PORTRAIT), Shown("continue_iv", REWARDED),
                  Refused("continue_interstitial", DizedavedaVEV_AdNotDisplayReason_ALREADY_SHOWING,
                          INTERSTITIAL),
                  Closed("continue_iv", REWARDED), RESTORE}));
    EXPECT_EQ(library->DizedavedaVEV_Ostra_OnBackPressed(), 0);
}

TEST_F(SessionTest, BackPressBeforeDisplayCancelsTheShow) {
    // Holds the request in its waiting state for ten minutes, so the press is certain to come
    // before the display.
    SetOption("DISPLAY_DELAY_MS", "600000");
    ASSERT_NO_FATAL_FAILURE(StartSession());
    library->DizedavedaVEV_Ostra_ShowInterstitial("continue_interstitial");
    // A request that is still waiting counts as something to close, so the press is taken although
    // nothing is on screen yet.
    EXPECT_EQ(library->DizedavedaVEV_Ostra_OnBackPressed(), 1);
    // The refusal is the only callback: the orientation is not locked before the display, so there
    // is nothing to restore.
    EXPECT_EQ(
        SettleAfter(1),
        (std::vector<Callback>{Refused("continue_interstitial",
                                       DizedavedaVEV_AdNotDisplayReason_CANCELLED, INTERSTITIAL)}));
}

// Covers both paths of HideBanner in two sessions: a long display delay leaves the banner waiting,
// so hiding it reports a cancelled request, and a short delay lets it appear, so hiding it reports
// a close.
TEST_F(SessionTest, HidingABannerCancelsItBeforeDisplayAndClosesItAfter) {
    SetOption("DISPLAY_DELAY_MS", "600000");
    ASSERT_NO_FATAL_FAILURE(StartSession());
    library->DizedavedaVEV_Ostra_ShowBanner("in_game_banner", 0, 0, 7);
    library->DizedavedaVEV_Ostra_HideBanner();
    library->DizedavedaVEV_Ostra_HideBanner();  // nothing left to hide
    EXPECT_EQ(SettleAfter(1),
              (std::vector<Callback>{
                  Refused("in_game_banner", DizedavedaVEV_AdNotDisplayReason_CANCELLED, BANNER)}));

    library->DizedavedaVEV_Ostra_Close();
    SetOption("DISPLAY_DELAY_MS", "2");
    ASSERT_NO_FATAL_FAILURE(StartSession());
    library->DizedavedaVEV_Ostra_ShowBanner("in_game_banner", 0, 0, 7);
    // Without this wait the hide could overtake the 2 ms delay and take the cancel path again.
    ASSERT_TRUE(log.WaitForName("AdWillDisplay"));
    // Showing the banner that is up changes nothing.
    library->DizedavedaVEV_Ostra_ShowBanner("in_game_banner", 0, 0, 7);
    library->DizedavedaVEV_Ostra_HideBanner();
    // Two callbacks in all; a second AdWillDisplay from the repeated show would break the match.
    EXPECT_EQ(SettleAfter(2), (std::vector<Callback>{Shown("in_game_banner", BANNER),
                                                     Closed("in_game_banner", BANNER)}));
}

// The first session lets the banner expand and shrink on its own; the second keeps it expanded, so
// that HideBanner has to deal with that state.
TEST_F(SessionTest, ExpandedBannerIsMinimisedBeforeItCloses) {
    SetOption("BANNER_EXPAND_AFTER_MS", "1");
    SetOption("BANNER_EXPANDED_MS", "1");
    ASSERT_NO_FATAL_FAILURE(StartSession());
    library->DizedavedaVEV_Ostra_ShowBanner("in_game_banner", 0, 0, 7);
    // No AdWasClosed follows here: shrinking back does not take the banner down.
    EXPECT_EQ(SettleAfter(3), (std::vector<Callback>{Shown("in_game_banner", BANNER),
                                                     {"BannerWillExpand", "", 0, 0},
                                                     {"BannerWasMinimized", "", 0, 0}}));

    library->DizedavedaVEV_Ostra_Close();
    SetOption("BANNER_EXPANDED_MS", "600000");
    ASSERT_NO_FATAL_FAILURE(StartSession());
    library->DizedavedaVEV_Ostra_ShowBanner("in_game_banner", 0, 0, 7);
    // The hide must find the banner expanded, or BannerWasMinimized would have no reason to
    // appear.
    ASSERT_TRUE(log.WaitForName("BannerWillExpand"));
    library->DizedavedaVEV_Ostra_HideBanner();
    // Hiding reports the minimise first and the close second, so a listener sees each expand
    // matched before the banner goes.
    EXPECT_EQ(SettleAfter(4), (std::vector<Callback>{Shown("in_game_banner", BANNER),
                                                     {"BannerWillExpand", "", 0, 0},
                                                     {"BannerWasMinimized", "", 0, 0},
                                                     Closed("in_game_banner", BANNER)}));
}

// The error takes the place of the usual refusal: its message stands in the text field, where ad
// callbacks carry the location, and no AdWillNotDisplay comes with it.
TEST_F(SessionTest, BannerWithAnUnknownAnchorIsAnError) {
    ASSERT_NO_FATAL_FAILURE(StartSession());
    library->DizedavedaVEV_Ostra_ShowBanner("in_game_banner", 0, 0, 9);
    EXPECT_EQ(SettleAfter(1),
              (std::vector<Callback>{
                  {"OnError", "Invalid align", DizedavedaVEV_SDKErrorCode_INVALID_PARAMETERS, 0}}));
}

TEST_F(SessionTest, PauseHoldsCallbacksUntilResume) {
    ASSERT_NO_FATAL_FAILURE(StartSession());
    library->DizedavedaVEV_Ostra_Pause();
    library->DizedavedaVEV_Ostra_ShowInterstitial("continue_interstitial");
    // Due after 2 ms if the pause did not hold it.
    EXPECT_FALSE(log.WaitForCount(1, std::chrono::milliseconds(150)));
    library->DizedavedaVEV_Ostra_Resume();
    // The request made during the pause is kept and not dropped: after Resume its whole sequence
    // of four plays in the usual order.
    EXPECT_EQ(SettleAfter(4),
              (std::vector<Callback>{Lock(PORTRAIT), Shown("continue_interstitial", INTERSTITIAL),
                                     Closed("continue_interstitial", INTERSTITIAL), RESTORE}));
}

// The outcome of every rewarded request, in order: true when it was displayed.
std::vector<bool> RewardedOutcomes(PublisherLibrary& library, CallbackLog& log, int count) {
    std::vector<bool> outcomes;
    // Needs an empty log on entry and a session that locks the orientation, for the reasons given
    // at the steps below.
    for (int i = 0; i < count; ++i) {
        library.DizedavedaVEV_Ostra_ShowIncentivizedAd("continue_iv");
        // Waits for the last callback of either outcome. A refusal is a single AdWillNotDisplay,
        // and a displayed video ends with RestoreOrientation. With LOCK_ORIENTATION set to "none"
        // that callback would not come, and a displayed video would never satisfy the wait.
        const bool ended = log.WaitFor([](const Callback& callback) {
            return callback.name == "AdWillNotDisplay" || callback.name == "RestoreOrientation";
        });
        // The function returns a value, so it cannot use ASSERT_TRUE. The failure is recorded here
        // and the loop is left by hand, with a shorter list.
        EXPECT_TRUE(ended);
        if (!ended) break;
        // The first entry decides: a refused request starts with AdWillNotDisplay, a displayed one
        // with LockOrientation.
        outcomes.push_back(log.Callbacks().front().name != "AdWillNotDisplay");
        // Makes the next request's first callback the front of the log again.
        log.Clear();
    }
    return outcomes;
}

// Runs 24 requests in each of three sessions, two with seed 7 and one with seed 8, and compares
// the patterns of displayed and refused.
TEST_F(SessionTest, PartialFillFollowsTheSeed) {
    SetOption("REWARDED_FILL_RATE", "0.5");
    SetOption("SEED", "7");
    ASSERT_NO_FATAL_FAILURE(StartSession());
    const std::vector<bool> first = RewardedOutcomes(*library, log, 24);
    library->DizedavedaVEV_Ostra_Close();

    ASSERT_NO_FATAL_FAILURE(StartSession());
    EXPECT_EQ(RewardedOutcomes(*library, log, 24), first) << "same seed, same outcomes";
    library->DizedavedaVEV_Ostra_Close();

    // Both outcomes must occur. If every request had ended alike, the equal runs above would prove
    // nothing about the seed.
    EXPECT_NE(std::count(first.begin(), first.end(), true), 0);
    EXPECT_NE(std::count(first.begin(), first.end(), false), 0);

    SetOption("SEED", "8");
    ASSERT_NO_FATAL_FAILURE(StartSession());
    // With even odds, two unrelated runs of 24 would agree by chance once in 2^24, or 16,777,216,
    // so a match points to an ignored seed.
    EXPECT_NE(RewardedOutcomes(*library, log, 24), first);
}

}  // namespace
}  // namespace publisher_test
