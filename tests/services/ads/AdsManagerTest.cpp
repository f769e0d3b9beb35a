// The ads manager over a recording stand-in of the library: readiness, the calls each operation
// makes, the listener operations' log lines and events, the rewarded-video bookkeeping and the
// connection check.

#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "AdsFixture.h"
#include "FakeNative.h"
#include "services/publishing/Dispatcher.h"
#include "services/publishing/Listener.h"

namespace hexfall::test {
namespace {

using DizedavedaVEV::AdAvailableStatus;
using DizedavedaVEV::AdType;
using L = AdsManager::LocationList;

// These tests put a recording table of native functions under the bridge, so they can read the
// calls the manager makes and fire the library's callbacks by hand. A callback only queues its
// work; the events and log lines appear when the next host frame drains the queue. A typical test
// calls Ready, performs an operation, reports results through FromLibrary and compares the events
// returned by Take. The fake is one shared object, so it is installed before each test and
// uninstalled after it.
class AdsManagerTest : public AdsFixture {
protected:
    void SetUp() override {
        // Any bridge left open is closed before the table is replaced, so it does not go on
        // working over the new one.
        DizedavedaVEV::DizedavedaVEV::Shutdown();
        native.Install();
    }
    void TearDown() override {
        // The fake stays installed while the base tears down, so calls made on the way out still
        // land in it.
        AdsFixture::TearDown();
        native.Uninstall();
    }

    /// Built, ready, with the calls and events so far forgotten.
    AdsManager& Ready() {
        MakeAds();
        // Only queues the readiness; the frame on the next line delivers it.
        native.sdkReady();
        host.RunFrame();
        // A non-fatal check, because a fatal one cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(ads->SdkReady());
        // Forgets Init and OnReady, so tests can compare whole lists of calls and events.
        native.ClearCalls();
        Take();
        logLines->Clear();
        return *ads;
    }

    /// Fires callbacks from a thread of their own, as the library does, then runs one frame.
    void FromLibrary(const std::function<void()>& callbacks) {
        std::thread library(callbacks);
        // Joining before the frame means every callback is already queued, so all of them are
        // delivered in that one frame, in the order they were fired.
        library.join();
        host.RunFrame();
    }

    // A reference to the shared instance: calls recorded by one test stay in it until they are
    // cleared.
    FakeNative& native = FakeNative::Get();
};

TEST_F(AdsManagerTest, CreationMakesTheBridgeAsItsOwnListener) {
    MakeAds();
    ASSERT_NE(ads->Sdk(), nullptr);
    EXPECT_EQ(DizedavedaVEV::Listener::GetListener(), ads);
    std::vector<NativeCall> calls = native.Calls();
    // Guards the back() call below, which is undefined on an empty list.
    ASSERT_FALSE(calls.empty());
    // Init has to be the last call made, so others may come before it. Its arguments are recorded
    // as texts.
    EXPECT_EQ(calls.back(), (NativeCall{"Init", {"4817:20931", "1.0.0", "0", "0"}}));
    // Creating the bridge is not enough; readiness waits for the library's callback.
    EXPECT_FALSE(ads->SdkReady());
}

// Take empties the list each time, so the second comparison holds only what the frame itself
// delivered.
TEST_F(AdsManagerTest, ReadinessComesOnceWithOnReadyDuringTheFrame) {
    MakeAds();
    native.sdkReady();
    EXPECT_TRUE(Take().empty()) << "nothing before the frame drains the queue";
    host.RunFrame();
    EXPECT_EQ(Take(), Strings{"OnReady"});
    EXPECT_TRUE(ads->SdkReady());
    EXPECT_TRUE(logLines->Contains("SDKReady"));
}

struct Operation {
    const char* name;
    // A callable, so operations with different arguments fit in one table.
    std::function<void(AdsManager&)> run;
    friend std::ostream& operator<<(std::ostream& os, const Operation& row) {
        return os << row.name;
    }
};

class AdsBeforeReadiness : public AdsManagerTest,
                           public ::testing::WithParamInterface<Operation> {};

// Before readiness each operation has to stop at the log line, without reaching the native side.
TEST_P(AdsBeforeReadiness, LogsNotInitializedAndCallsNothing) {
    MakeAds();
    // Removes the Init call, which would make the check for an empty call list fail.
    native.ClearCalls();
    GetParam().run(*ads);
    EXPECT_TRUE(logLines->Contains("ads sdk not initialized"));
    EXPECT_TRUE(native.Calls().empty());
    // CheckAdAvailable must not store even its first NOT_AVAILABLE guess when it is refused.
    EXPECT_TRUE(ads->LocationToStatus().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Operations, AdsBeforeReadiness,
    ::testing::Values(
        Operation{"ShowBanner", [](AdsManager& a) { a.ShowBanner(L::in_game_banner); }},
        Operation{"HideBanner", [](AdsManager& a) { a.HideBanner(); }},
        Operation{"ShowInterstitial",
                  [](AdsManager& a) { a.ShowInterstitial(L::continue_interstitial); }},
        Operation{"ShowMoreGames", [](AdsManager& a) { a.ShowMoreGames(); }},
        Operation{"CheckAdAvailable", [](AdsManager& a) { a.CheckAdAvailable(L::continue_iv); }},
        Operation{"ShowIV", [](AdsManager& a) { a.ShowIV(L::continue_iv, "revive_iv"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// ShowIV records the id and announces the request before it checks readiness. A requester asking
// this early therefore sees its request and then silence, and the id stays pending.
TEST_F(AdsManagerTest, ShowIVBeforeReadinessAnnouncesTheRequestAndNeverAnswers) {
    MakeAds();
    ads->ShowIV(L::continue_iv, "revive_iv");
    EXPECT_EQ(Take(), Strings{"OnAdsRewardRequest continue_iv revive_iv"});
    EXPECT_EQ(ads->PendingIVId(), "revive_iv");
    host.RunFrames(3);
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(Connected(L::continue_iv)) << "the connection check is refused too";
}

TEST_F(AdsManagerTest, OperationsCallTheBridgeWithPlacementTexts) {
    Ready();
    ads->ShowBanner(L::in_game_banner);
    ads->HideBanner();
    ads->ShowInterstitial(L::continue_interstitial);
    ads->ShowIV(L::unlock_theme_iv, "theme_video");
    ads->ShowMoreGames();
    ads->CheckAdAvailable(L::unlock_ball_iv);
    // Six operations give exactly these six calls in this order. Placements travel as their texts,
    // and a rewarded video goes out under the native name ShowIncentivizedAd.
    EXPECT_EQ(native.Calls(), (std::vector<NativeCall>{
                                  {"ShowBanner", {"in_game_banner", "0", "0", "7"}},
                                  {"HideBanner", {}},
                                  {"ShowInterstitial", {"continue_interstitial"}},
                                  {"ShowIncentivizedAd", {"unlock_theme_iv"}},
                                  {"ShowMoreFreeGames", {}},
                                  {"CheckIncentivizedAdAvailable", {"unlock_ball_iv"}},
                              }));
    EXPECT_TRUE(logLines->Contains("CheckAdAvailable unlock_ball_iv"));
}

// These texts are sent to the library, and its replies are matched against them. Changing one
// would ask for a different placement and leave replies under the old text unrecognised.
TEST_F(AdsManagerTest, PlacementTextsAreTheMemberNames) {
    EXPECT_EQ(AdsManager::LocationText(L::in_game_banner), "in_game_banner");
    EXPECT_EQ(AdsManager::LocationText(L::continue_iv), "continue_iv");
    EXPECT_EQ(AdsManager::LocationText(L::continue_interstitial), "continue_interstitial");
    EXPECT_EQ(AdsManager::LocationText(L::unlock_theme_iv), "unlock_theme_iv");
    EXPECT_EQ(AdsManager::LocationText(L::unlock_ball_iv), "unlock_ball_iv");
}

// Follows one placement through first guess, answer and repeated question: NOT_AVAILABLE, then
// AVAILABLE from the library's 2, then still AVAILABLE while the next answer is awaited. Resetting
// it on each question would make the connection check fail for a while every time.
TEST_F(AdsManagerTest, CheckAdAvailableStoresNotAvailableOnlyForAnUnseenPlacement) {
    Ready();
    ads->CheckAdAvailable(L::continue_iv);
    EXPECT_EQ(ads->LocationToStatus().at(L::continue_iv), AdAvailableStatus::NOT_AVAILABLE);
    EXPECT_FALSE(Connected(L::continue_iv)) << "false until the library replies";
    FromLibrary([&] { native.receivedAdAvailableStatus("continue_iv", 2); });
    EXPECT_TRUE(Connected(L::continue_iv));
    ads->CheckAdAvailable(L::continue_iv);
    EXPECT_EQ(ads->LocationToStatus().at(L::continue_iv), AdAvailableStatus::AVAILABLE)
        << "asking again keeps the last answer until the new one comes";
}

// Two answers raise two events but leave one entry. The unknown text matches no placement, while
// status 1 is stored as CAPPING_REACHED for unlock_theme_iv.
TEST_F(AdsManagerTest, AvailabilityForAnUnknownLocationIsNotStoredButAnnounced) {
    Ready();
    FromLibrary([&] {
        native.receivedAdAvailableStatus("elsewhere", 2);
        native.receivedAdAvailableStatus("unlock_theme_iv", 1);
    });
    EXPECT_EQ(Take(), (Strings{"OnAdsAvailableStatusChanged", "OnAdsAvailableStatusChanged"}));
    // Fatal, so that the lookup below does not throw when the entry is absent.
    ASSERT_EQ(ads->LocationToStatus().size(), 1u);
    EXPECT_EQ(ads->LocationToStatus().at(L::unlock_theme_iv), AdAvailableStatus::CAPPING_REACHED);
    EXPECT_TRUE(
        logLines->Contains("ReceivedAdAvailableStatus location : elsewhere status : AVAILABLE"));
}

// Seven callbacks give six events, because onError is only logged. The ad types arrive as numbers:
// 0 is BANNER, 1 is INTERSTITIAL and 2 is INCENTIVIZED.
TEST_F(AdsManagerTest, ListenerOperationsLogTheirLinesAndRaiseTheirEvents) {
    Ready();
    FromLibrary([&] {
        native.adWillDisplay("in_game_banner", 0);
        native.bannerWillExpand();
        native.bannerWasMinimized();
        // The type is the last argument here: 1 gives INTERSTITIAL, and the 2 before it does not
        // appear in the event.
        native.adWillNotDisplay("continue_interstitial", 2, 1);
        native.adWasClosed("in_game_banner", 0);
        native.moreFreeGamesStatusChanged(1);
        native.onError(3, "closed for maintenance");
    });
    EXPECT_EQ(Take(), (Strings{"OnAdsWillDisplay in_game_banner BANNER", "OnBannerExpanded",
                               "OnBannerMinimized",
                               "OnAdsWillNotDisplay continue_interstitial INTERSTITIAL",
                               "OnAdsClosedDisplay in_game_banner BANNER",
                               "OnMoreFreeGamesStatusChanged AVAILABLE"}));
    for (const char* line :
         {"AdWillDisplay location : in_game_banner", "BannerWillExpand", "BannerWasMinimized",
          "AdWillNotDisplay location : continue_interstitial",
          "AdWasClosed location : in_game_banner", "MoreFreeGamesStatusChanged status : AVAILABLE",
          "OnError errorCode : SDK_IS_CLOSED errorMessage: closed for maintenance"})
        EXPECT_TRUE(logLines->Contains(line)) << line;
}

// Text from the library may hold line breaks or be very long. A break is written as the four
// characters \x0a, so one callback cannot start a second log line, and the 5000-character message
// is cut to keep its line below 200.
TEST_F(AdsManagerTest, LibraryStringsAreLoggedEscapedAndCut) {
    Ready();
    FromLibrary([&] {
        native.adWillDisplay("home\n[error] forged", 0);
        native.onError(3, std::string(5000, 'm').c_str());
    });
    Take();
    EXPECT_TRUE(logLines->Contains("AdWillDisplay location : home\\x0a[error] forged"));
    for (const engine::LogLine& line : logLines->Lines()) {
        EXPECT_EQ(line.text.find('\n'), std::string::npos) << line.text;
        EXPECT_LT(line.text.size(), 200u);
    }
}

// The host's pause state has to reach the library once per change, in the same order.
TEST_F(AdsManagerTest, ApplicationPauseAndResumeReachTheLibrary) {
    Ready();
    host.SetApplicationPause(true);
    host.SetApplicationPause(false);
    EXPECT_EQ(native.CallNames(), (Strings{"Pause", "Resume"}));
}

// Rewarded-video bookkeeping: a request, then what the library reports.

struct Sequence {
    const char* name;
    /// Game calls made first (after readiness).
    std::function<void(AdsManager&)> request;
    /// What the library then reports.
    std::function<void(FakeNative&)> library;
    // All events from the request to the last callback, in order and with none left out.
    Strings expected;
    // The id still waiting for an answer; empty once a reward or a refusal has used it.
    std::string pendingAfter;
    // How many rewards are recorded without the close of their video having been seen.
    std::size_t distributedAfter;
    friend std::ostream& operator<<(std::ostream& os, const Sequence& row) {
        return os << row.name;
    }
};

class RewardBookkeeping : public AdsManagerTest, public ::testing::WithParamInterface<Sequence> {};

// The request runs first, then all of the row's callbacks are delivered in a single frame, so only
// their order matters and not their timing.
TEST_P(RewardBookkeeping, EndsAsExpected) {
    const Sequence& s = GetParam();
    Ready();
    s.request(*ads);
    FromLibrary([&] { s.library(native); });
    EXPECT_EQ(Take(), s.expected);
    EXPECT_EQ(ads->PendingIVId(), s.pendingAfter);
    EXPECT_EQ(ads->DistributedRewards().size(), s.distributedAfter);
}

// Shared requests for two placements; the id each one passes must come back in the answer.
const auto showTheme = [](AdsManager& a) { a.ShowIV(L::unlock_theme_iv, "theme_video"); };
const auto showRevive = [](AdsManager& a) { a.ShowIV(L::continue_iv, "revive_iv"); };

// The rows cover the ways a request can end. A reward answers it at once, a close without a reward
// or a refused video answers it negatively, and reports for another location or another ad type
// leave it waiting.
INSTANTIATE_TEST_SUITE_P(
    Sequences, RewardBookkeeping,
    ::testing::Values(Sequence{"RewardThenClose",
                               showTheme,
                               [](FakeNative& n) {
                                   n.adWillDisplay("unlock_theme_iv", 2);
                                   // The reward uses up the pending id and records itself. The row
                                   // RewardWithoutCloseYet stops at this point, with one record
                                   // left.
                                   n.adReward("unlock_theme_iv");
                                   // The close removes the record, bringing the count from 1 back
                                   // to 0, and raises no OnAdsRewardNotReceived.
                                   n.adWasClosed("unlock_theme_iv", 2);
                               },
                               {"OnAdsRewardRequest unlock_theme_iv theme_video",
                                "OnAdsWillDisplay unlock_theme_iv INCENTIVIZED",
                                "OnAdsRewardReceived unlock_theme_iv theme_video",
                                "OnAdsClosedDisplay unlock_theme_iv INCENTIVIZED"},
                               "",
                               0},
                      Sequence{"RewardWithoutCloseYet",
                               showTheme,
                               [](FakeNative& n) { n.adReward("unlock_theme_iv"); },
                               {"OnAdsRewardRequest unlock_theme_iv theme_video",
                                "OnAdsRewardReceived unlock_theme_iv theme_video"},
                               "",
                               1},
                      Sequence{"CloseWithoutReward",
                               showRevive,
                               [](FakeNative& n) {
                                   n.adWillDisplay("continue_iv", 2);
                                   // No reward has been recorded, so this close ends the request
                                   // negatively. The close event comes before the answer.
                                   n.adWasClosed("continue_iv", 2);
                               },
                               {"OnAdsRewardRequest continue_iv revive_iv",
                                "OnAdsWillDisplay continue_iv INCENTIVIZED",
                                "OnAdsClosedDisplay continue_iv INCENTIVIZED",
                                "OnAdsRewardNotReceived continue_iv revive_iv"},
                               "",
                               0},
                      Sequence{"RefusedVideo",
                               showRevive,
                               [](FakeNative& n) { n.adWillNotDisplay("continue_iv", 2, 2); },
                               {"OnAdsRewardRequest continue_iv revive_iv",
                                "OnAdsWillNotDisplay continue_iv INCENTIVIZED",
                                "OnAdsRewardNotReceived continue_iv revive_iv"},
                               "",
                               0},
                      Sequence{
                          "RefusedInterstitialWithoutPendingVideo",
                          [](AdsManager& a) { a.ShowInterstitial(L::continue_interstitial); },
                          [](FakeNative& n) { n.adWillNotDisplay("continue_interstitial", 2, 1); },
                          {"OnAdsWillNotDisplay continue_interstitial INTERSTITIAL"},
                          "",
                          0},
                      // A banner or interstitial refused while a video is on its way leaves the
                      // video's request alone: its own reward still reaches the requester.
                      Sequence{"RefusedBannerWhileVideoPending",
                               [](AdsManager& a) {
                                   // The video is requested first, so its id is already pending
                                   // when the banner is refused.
                                   a.ShowIV(L::continue_iv, "revive_iv");
                                   a.ShowBanner(L::in_game_banner);
                               },
                               [](FakeNative& n) {
                                   // Type 0 marks a banner. Only a refused video may use up the
                                   // pending id; otherwise the reward below would find no request
                                   // to answer.
                                   n.adWillNotDisplay("in_game_banner", 1, 0);
                                   n.adWillDisplay("continue_iv", 2);
                                   n.adReward("continue_iv");
                                   n.adWasClosed("continue_iv", 2);
                               },
                               {"OnAdsRewardRequest continue_iv revive_iv",
                                "OnAdsWillNotDisplay in_game_banner BANNER",
                                "OnAdsWillDisplay continue_iv INCENTIVIZED",
                                "OnAdsRewardReceived continue_iv revive_iv",
                                "OnAdsClosedDisplay continue_iv INCENTIVIZED"},
                               "",
                               0},
                      Sequence{"UnknownLocationIsIgnored",
                               showRevive,
                               [](FakeNative& n) {
                                   // A reward for an unknown placement raises no event, and
                                   // revive_iv stays pending.
                                   n.adReward("elsewhere");
                                   // The close is still announced with the text as received, but
                                   // it does not count as the end of the pending video.
                                   n.adWasClosed("elsewhere", 2);
                               },
                               {"OnAdsRewardRequest continue_iv revive_iv",
                                "OnAdsClosedDisplay elsewhere INCENTIVIZED"},
                               "revive_iv",
                               0},
                      Sequence{"ClosedInterstitialIsNoVideoEnd",
                               showRevive,
                               [](FakeNative& n) { n.adWasClosed("continue_iv", 1); },
                               {"OnAdsRewardRequest continue_iv revive_iv",
                                "OnAdsClosedDisplay continue_iv INTERSTITIAL"},
                               "revive_iv",
                               0},
                      Sequence{"TwoRewardsThenTwoClosesNeedNoNoReward",
                               [](AdsManager& a) { a.ShowIV(L::unlock_ball_iv, "ball_video"); },
                               [](FakeNative& n) {
                                   // The first reward takes ball_video and leaves the pending id
                                   // empty.
                                   n.adReward("unlock_ball_iv");
                                   // This one finds no id but is still announced, which is why its
                                   // expected text ends with a space after the placement.
                                   n.adReward("unlock_ball_iv");
                                   // Neither of the two closes may raise OnAdsRewardNotReceived,
                                   // and no record may be left after them.
                                   n.adWasClosed("unlock_ball_iv", 2);
                                   n.adWasClosed("unlock_ball_iv", 2);
                               },
                               {"OnAdsRewardRequest unlock_ball_iv ball_video",
                                "OnAdsRewardReceived unlock_ball_iv ball_video",
                                "OnAdsRewardReceived unlock_ball_iv ",
                                "OnAdsClosedDisplay unlock_ball_iv INCENTIVIZED",
                                "OnAdsClosedDisplay unlock_ball_iv INCENTIVIZED"},
                               "",
                               0}),
    [](const auto& info) { return std::string(info.param.name); });

// The manager has to clear the pending id before it raises the event. If it cleared it afterwards,
// the "second" stored by the handler would be wiped out.
TEST_F(AdsManagerTest, ASubscriberAskingAgainOnRewardKeepsItsNewRequest) {
    Ready();
    // The revive flow may ask for the next video from inside the reward handler.
    auto again = ads->OnAdsRewardReceived.Subscribe([&](L, const std::string& id) {
        // The test on the id makes the handler ask once only; a reward for "second" would not
        // start a third request.
        if (id == "first") ads->ShowIV(L::unlock_ball_iv, "second");
    });
    ads->ShowIV(L::unlock_ball_iv, "first");
    FromLibrary([&] { native.adReward("unlock_ball_iv"); });
    EXPECT_EQ(ads->PendingIVId(), "second");
    // The handler works on the fixture, so it is removed before the test ends.
    again.Unsubscribe();
}

// The connection check: override, reachability and stored status.

struct ConnectionCase {
    const char* name;
    // Takes precedence over both the reachability and the stored status unless it is NONE.
    AdsManager::DEBUG_STATE override;
    engine::Reachability reachability;
    int status;  ///< stored status for continue_iv, -1 for none
    bool expected;
    friend std::ostream& operator<<(std::ostream& os, const ConnectionCase& row) {
        return os << row.name;
    }
};

class ConnectionCheck : public AdsManagerTest,
                        public ::testing::WithParamInterface<ConnectionCase> {};

// Sets the three inputs separately, the override last, and then asks once for continue_iv.
TEST_P(ConnectionCheck, Answers) {
    const ConnectionCase& c = GetParam();
    Ready();
    platform.network.Set(c.reachability);
    // With -1 no answer is sent, so the manager has no entry at all for the placement, which is
    // different from a stored 0.
    if (c.status >= 0) {
        FromLibrary([&] { native.receivedAdAvailableStatus("continue_iv", c.status); });
    }
    ads->DebugDeactivateInternetConnection(c.override);
    EXPECT_EQ(ads->DebugInternetConnectionState(), c.override);
    EXPECT_EQ(Connected(L::continue_iv), c.expected);
}

using R = engine::Reachability;
using D = AdsManager::DEBUG_STATE;
// Without an override the answer is true only for a reachable network together with status 2.
// FORCE_INTERNET gives true even when unreachable with status 0, and NO_INTERNET gives false even
// when reachable with status 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectionCheck,
    ::testing::Values(
        ConnectionCase{"AvailableAndReachable", D::NONE, R::Reachable, 2, true},
        ConnectionCase{"CappingReached", D::NONE, R::Reachable, 1, false},
        ConnectionCase{"NotAvailable", D::NONE, R::Reachable, 0, false},
        ConnectionCase{"NeverAsked", D::NONE, R::Reachable, -1, false},
        ConnectionCase{"AvailableButUnreachable", D::NONE, R::NotReachable, 2, false},
        ConnectionCase{"ForcedBeforeAnyAnswer", D::FORCE_INTERNET, R::Reachable, -1, true},
        ConnectionCase{"ForcedWhileUnreachable", D::FORCE_INTERNET, R::NotReachable, 0, true},
        ConnectionCase{"NoInternetDespiteAvailable", D::NO_INTERNET, R::Reachable, 2, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsManagerTest, ConnectionCheckLogsReachabilityAndTheStoredStatus) {
    Ready();
    FromLibrary([&] { native.receivedAdAvailableStatus("continue_iv", 1); });
    // Drops the lines logged when the status arrived, so those found below come from the check
    // itself.
    logLines->Clear();
    EXPECT_FALSE(Connected(L::continue_iv));
    EXPECT_TRUE(logLines->Contains("Reachable"));
    EXPECT_TRUE(logLines->Contains("locationToStatus[continue_iv] = CAPPING_REACHED"));
    FromLibrary([&] { native.receivedAdAvailableStatus("continue_iv", 2); });
    EXPECT_TRUE(Connected(L::continue_iv)) << "true once AVAILABLE arrives";
}

// One absent function is enough for the bridge not to be created. The manager then behaves as it
// does before readiness: requests are announced, operations are logged as refused and nothing
// answers.
TEST_F(AdsManagerTest, MissingEntryPointLeavesTheGameWithoutAds) {
    // A copy, so the fake's own table stays complete for the restoring call at the end.
    DizedavedaVEV::NativeApi partial = native.table;
    partial.DizedavedaVEV_Ostra_Init = nullptr;
    DizedavedaVEV::NativeLibrary::UseTable(&partial);
    MakeAds();
    EXPECT_EQ(ads->Sdk(), nullptr);
    // The expected text stops after "errorMessage: ", which leaves the wording of the message
    // open.
    EXPECT_TRUE(
        logLines->Contains("OnError errorCode : ERROR_LOADING_NATIVE_LIBRARY errorMessage: "));
    ads->ShowIV(L::continue_iv, "revive_iv");
    ads->ShowBanner(L::in_game_banner);
    host.RunFrames(3);
    EXPECT_TRUE(logLines->Contains("ads sdk not initialized"));
    EXPECT_EQ(Take(), Strings{"OnAdsRewardRequest continue_iv revive_iv"});
    // The table in use is a local variable, so the full one has to be put back before the local
    // goes out of scope.
    DizedavedaVEV::NativeLibrary::UseTable(&native.table);
}

// Destroying the manager's object has to close the bridge with a single Close call and leave no
// instance behind.
TEST_F(AdsManagerTest, TheManagerThatOpenedTheBridgeClosesItWhenTheGameEnds) {
    Ready();
    native.ClearCalls();
    host.GetScene().Destroy(ads->GetGameObject());
    // The manager is looked at only after a frame has run, which gives the destruction time to
    // take effect.
    host.RunFrame();
    // The object is gone, so the fixture's pointer is reset to keep later code from using it.
    ads = nullptr;
    EXPECT_EQ(native.CallNames(), Strings{"Close"});
    EXPECT_EQ(DizedavedaVEV::DizedavedaVEV::Instance(), nullptr);
}

// Callbacks may still come from the library after the manager has been destroyed. The listener has
// to be unregistered by then, so that queued work finds nobody to call.
TEST_F(AdsManagerTest, ResultsArrivingAfterTheManagerIsGoneReachNobody) {
    Ready();
    host.GetScene().Destroy(ads->GetGameObject());
    host.RunFrame();
    ads = nullptr;
    EXPECT_EQ(DizedavedaVEV::Listener::GetListener(), nullptr);
    native.adReward("continue_iv");
    native.sdkReady();
    // Drains the queue by hand, so that whatever the two callbacks left in it runs now and not in
    // a later test.
    DizedavedaVEV::Dispatcher::Update();  // would touch the destroyed manager if still listening
    EXPECT_TRUE(Take().empty());
}

// A replay keeps the network's answers as it heard them and gives them back at their frames,
// whatever the network itself answers then.
TEST_F(AdsManagerTest, HeardAnswersPlayBackAtTheirFramesInPlaceOfTheNetworks) {
    // Ready is not used, because the subscription has to be in place before readiness in order to
    // hear it as the first answer.
    MakeAds();
    std::vector<AdAnswer> heard;
    engine::ScopedSubscription tap =
        ads->OnAnswer.Subscribe([&](const AdAnswer& a) { heard.push_back(a); });
    native.sdkReady();
    host.RunFrame();
    // An empty frame, so the answers lie at frames 1 and 3 and the gap between them has to be kept
    // in playback.
    host.RunFrame();
    FromLibrary([this] {
        native.receivedAdAvailableStatus("continue_iv", 2);
        native.adWillNotDisplay("continue_interstitial", 2, 1);
        native.onError(3, "closed");
    });
    // Holds three events, as the error is only logged. The playback below has to produce the same
    // list.
    const std::vector<std::string> live = Take();
    // Fatal, because the entries are read by index below.
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_EQ(heard[0], (AdAnswer{1, AdAnswer::Kind::READY, "", 0, 0}));
    EXPECT_EQ(heard[1], (AdAnswer{3, AdAnswer::Kind::AVAILABILITY, "continue_iv", 2, 0}));
    // Frame 3, after the readiness frame and the empty one. An availability answer keeps its
    // status, here 2, in the first number.
    EXPECT_EQ(heard[2],
              (AdAnswer{3, AdAnswer::Kind::WILL_NOT_DISPLAY, "continue_interstitial", 1, 2}));
    // Only the kind is compared, which leaves the stored form of the code and message open.
    EXPECT_EQ(heard[3].kind, AdAnswer::Kind::ERROR);

    // A fresh manager playing back what was heard, its frames counted from now on; the
    // network's own answers are dropped.
    TearDown();
    // Installs the fake again and starts with no bridge, so nothing of the first manager's
    // readiness helps the second.
    SetUp();
    MakeAds();
    const long start = host.Clock().FrameCount();
    std::vector<AdAnswer> played = heard;
    // Heard frames are counted from the start of the recording, so they are moved to the present
    // clock. With a clock at 5, for example, frames 1 and 3 become 6 and 8.
    for (AdAnswer& a : played) a.frame += start;
    ads->PlayAnswers(played);
    std::vector<AdAnswer> reheard;
    engine::ScopedSubscription retap =
        ads->OnAnswer.Subscribe([&](const AdAnswer& a) { reheard.push_back(a); });
    // A live answer for a placement that is absent from the recording, so any trace of it in the
    // map would show that it got through.
    native.receivedAdAvailableStatus("unlock_ball_iv", 0);
    host.RunFrame();
    // The fake's sdkReady was not fired for this manager, so its readiness can only come from the
    // played answer.
    EXPECT_TRUE(ads->SdkReady());
    // The second frame has nothing due, just as in the recording.
    host.RunFrame();
    EXPECT_EQ(ads->LocationToStatus().count(L::unlock_ball_iv), 0u);
    // The third frame brings the remaining three answers, and the events are then complete.
    host.RunFrame();
    EXPECT_EQ(Take(), live);
    EXPECT_EQ(ads->LocationToStatus().at(L::continue_iv), AdAvailableStatus::AVAILABLE);
    EXPECT_TRUE(reheard.empty()) << "played answers are not heard again";
}

}  // namespace
}  // namespace hexfall::test
