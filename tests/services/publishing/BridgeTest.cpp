// The bridge over a recording stand-in of the native entry points: creation, the checks made
// before each call, the callbacks' way to the listener, and the orientation requests.

#include <gtest/gtest.h>

#include <ostream>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "FakeNative.h"
#include "RecordingListener.h"
#include "engine/platform/ScreenSettings.h"
#include "services/publishing/Dispatcher.h"
#include "services/publishing/DizedavedaVEV.h"
#include "services/publishing/Listener.h"

namespace DizedavedaVEV {
namespace {

using hexfall::test::FakeNative;
using hexfall::test::NativeCall;
using hexfall::test::RecordingListener;
using Strings = std::vector<std::string>;

// The bridge, its listener and the native table are process-wide, so each test starts and ends by
// taking them down.
class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Removes a bridge that may be left over. Install afterwards clears the recorded calls, so
        // nothing this step causes counts in the test.
        DizedavedaVEV::Shutdown();
        native.Install();
    }
    void TearDown() override {
        // The bridge is shut down while the fake table is still installed. The screen settings are
        // detached next because OrientationTest lends a pointer to its own member, which dies with
        // the fixture.
        DizedavedaVEV::Shutdown();
        DizedavedaVEV::SetScreenSettings(nullptr);
        native.Uninstall();
    }

    // Arguments that pass the checks, so the outcome depends only on the answers preset in the
    // fake.
    DizedavedaVEV* Create() {
        return DizedavedaVEV::CreateInstance("1234:56789", "1.0.0", GameLanguage::FRENCH, true,
                                             &listener);
    }
    /// Creates the bridge and forgets the calls creation made.
    DizedavedaVEV& Created() {
        DizedavedaVEV* bridge = Create();
        EXPECT_NE(bridge, nullptr);
        native.ClearCalls();
        return *bridge;
    }

    FakeNative& native = FakeNative::Get();
    RecordingListener listener;
};

// The order is part of the contract: platform support comes first, and Init comes last so that the
// callbacks are already in place when the library starts.
TEST_F(BridgeTest, CreationStartsSupportRegistersInOrderAndInitialises) {
    DizedavedaVEV* bridge = Create();
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(DizedavedaVEV::Instance(), bridge);
    EXPECT_EQ(
        native.CallNames(),
        (Strings{"SupportInit", "Set_Callback_LockOrientation", "Set_Callback_RestoreOrientation",
                 "Set_Callback_SDKReady", "Set_Callback_AdWillDisplay",
                 "Set_Callback_AdWillNotDisplay", "Set_Callback_AdWasClosed",
                 "Set_Callback_AdReward", "Set_Callback_BannerWillExpand",
                 "Set_Callback_BannerWasMinimized", "Set_Callback_ReceivedAdAvailableStatus",
                 "Set_Callback_MoreFreeGamesStatusChanged", "Set_Callback_OnError", "Init"}));
    // FRENCH travels as 1 and the test mode flag true also as 1.
    EXPECT_EQ(native.Calls().back(), (NativeCall{"Init", {"1234:56789", "1.0.0", "1", "1"}}));
    EXPECT_EQ(Listener::GetListener(), &listener);
}

TEST_F(BridgeTest, SecondCreationIsRefusedAndKeepsTheFirst) {
    DizedavedaVEV* first = Create();
    ASSERT_NE(first, nullptr);
    native.ClearCalls();
    RecordingListener other;
    // The refused call returns null rather than the existing bridge. It passes another language
    // and another listener to show that neither is taken over.
    EXPECT_EQ(
        DizedavedaVEV::CreateInstance("1234:56789", "1.0.0", GameLanguage::ENGLISH, false, &other),
        nullptr);
    EXPECT_EQ(DizedavedaVEV::Instance(), first);
    EXPECT_TRUE(native.Calls().empty());
    EXPECT_EQ(Listener::GetListener(), &listener);
}

struct BadArguments {
    const char* name;
    std::string key;
    std::string version;
    // Gives gtest a readable form of the row for its failure messages.
    friend std::ostream& operator<<(std::ostream& os, const BadArguments& row) {
        return os << row.name;
    }
};

class BridgeBadArguments : public BridgeTest, public ::testing::WithParamInterface<BadArguments> {};

TEST_P(BridgeBadArguments, ReportInvalidParametersAtOnceAndCallNothing) {
    const BadArguments& c = GetParam();
    EXPECT_EQ(
        DizedavedaVEV::CreateInstance(c.key, c.version, GameLanguage::ENGLISH, false, &listener),
        nullptr);
    // Directly, not through the queue.
    EXPECT_EQ(listener.events, Strings{"OnError INVALID_PARAMETERS "});
    // An empty queue shows that the direct report is not repeated at a later drain.
    EXPECT_EQ(Dispatcher::Count(), 0u);
    EXPECT_TRUE(native.Calls().empty());
    EXPECT_EQ(DizedavedaVEV::Instance(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Rows, BridgeBadArguments,
                         ::testing::Values(BadArguments{"emptyKey", "", "1.0.0"},
                                           BadArguments{"emptyVersion", "1234:56789", ""},
                                           BadArguments{"both", "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// The settings are static and survive Shutdown, and they are sent only when they differ from what
// the library last received. The first creation sends them, the second has nothing new to send,
// and clearing them counts as a change. The test ends with them cleared on both sides, so
// creations in later tests begin with SupportInit again.
TEST_F(BridgeTest, NetworkSettingsGoToTheLibraryBeforeItsSupportStepWhenTheyChange) {
    const std::string instant = R"({"ready_delay_ms": 0})";
    DizedavedaVEV::SetNetworkSettings(instant);
    ASSERT_NE(Create(), nullptr);
    ASSERT_GE(native.CallNames().size(), 2u);
    EXPECT_EQ(native.CallNames()[0], "SupportConfigure");
    EXPECT_EQ(native.CallNames()[1], "SupportInit");
    EXPECT_EQ(native.Calls()[0].args, std::vector<std::string>{instant});

    DizedavedaVEV::Shutdown();
    native.ClearCalls();
    ASSERT_NE(Create(), nullptr);
    EXPECT_EQ(native.CallNames()[0], "SupportInit") << "the library still holds them";

    DizedavedaVEV::Shutdown();
    native.ClearCalls();
    DizedavedaVEV::SetNetworkSettings("");
    ASSERT_NE(Create(), nullptr);
    EXPECT_EQ(native.CallNames()[0], "SupportConfigure") << "cleared in the library too";
    EXPECT_EQ(native.Calls()[0].args, std::vector<std::string>{""});
}

TEST_F(BridgeTest, NullListenerIsRefusedSilently) {
    EXPECT_EQ(
        DizedavedaVEV::CreateInstance("1234:56789", "1.0.0", GameLanguage::ENGLISH, false, nullptr),
        nullptr);
    // Without a listener there is nobody to tell, so the null result is the only sign. Not even
    // the support step is reached.
    EXPECT_TRUE(native.Calls().empty());
}

TEST_F(BridgeTest, PlatformSupportRefusalReportsLoadingErrorAtOnce) {
    // A zero answer from the support step ends creation there: no callback is registered and Init
    // is not called.
    native.supportInit = 0;
    EXPECT_EQ(Create(), nullptr);
    EXPECT_EQ(listener.events, Strings{"OnError ERROR_LOADING_NATIVE_LIBRARY "});
    EXPECT_EQ(native.CallNames(), Strings{"SupportInit"});
}

TEST_F(BridgeTest, MissingEntryPointCountsAsALoadingFailure) {
    // Works on a copy with one entry taken out. That entry plays no part in creation, so the
    // failure shows that the table is checked as a whole before the first call.
    NativeApi partial = native.table;
    partial.DizedavedaVEV_Ostra_ShowMoreFreeGames = nullptr;
    NativeLibrary::UseTable(&partial);
    EXPECT_EQ(Create(), nullptr);
    EXPECT_EQ(listener.events, Strings{"OnError ERROR_LOADING_NATIVE_LIBRARY "});
    EXPECT_TRUE(native.Calls().empty()) << "nothing is called on an incomplete library";
    // The partial table is a local, so the full one must be back in place before it goes out of
    // scope and TearDown runs.
    NativeLibrary::UseTable(&native.table);
}

TEST_F(BridgeTest, LibraryRefusingInitGivesNoBridgeAndNoReport) {
    native.initAnswer = 0;
    EXPECT_EQ(Create(), nullptr);
    EXPECT_EQ(DizedavedaVEV::Instance(), nullptr);
    // Drains the queue to show that no report was left waiting there either.
    Dispatcher::Update();
    EXPECT_TRUE(listener.events.empty());
}

TEST_F(BridgeTest, CallsReachTheEntryPointsWithTheirArguments) {
    DizedavedaVEV& bridge = Created();
    bridge.ShowBanner("in_game_banner", 3, -4, AdAlign::BOTTOM_CENTER);
    bridge.ShowInterstitial("continue_interstitial");
    bridge.ShowIncentivizedAd("continue_iv");
    bridge.CheckIncentivizedAdAvailable("unlock_ball_iv");
    bridge.HideBanner();
    bridge.Pause();
    bridge.Resume();
    bridge.SetGameLanguage(GameLanguage::INDONESIAN);
    bridge.SendPurchaseEvent("gems_100", PurchaseAction::RESTORE, 0.5f, "EUR");
    bridge.ShowMoreFreeGames();
    EXPECT_TRUE(bridge.OnBackPressed());
    // Enum arguments are compared as the numbers that cross the native boundary: BOTTOM_CENTER is
    // 7, INDONESIAN 14 and RESTORE 124736. Renumbering an enum breaks this test. The negative
    // offset must pass through unchanged.
    EXPECT_EQ(native.Calls(), (std::vector<NativeCall>{
                                  {"ShowBanner", {"in_game_banner", "3", "-4", "7"}},
                                  {"ShowInterstitial", {"continue_interstitial"}},
                                  {"ShowIncentivizedAd", {"continue_iv"}},
                                  {"CheckIncentivizedAdAvailable", {"unlock_ball_iv"}},
                                  {"HideBanner", {}},
                                  {"Pause", {}},
                                  {"Resume", {}},
                                  {"SetGameLanguage", {"14"}},
                                  {"SendPurchaseEvent", {"gems_100", "124736", "0.5", "EUR"}},
                                  {"ShowMoreFreeGames", {}},
                                  {"OnBackPressed", {}},
                              }));
    // Successful calls must not queue anything for the listener.
    Dispatcher::Update();
    EXPECT_TRUE(listener.events.empty());
}

// Unlike failures during creation, which are reported directly, failures of calls on a living
// bridge go through the queue.
TEST_F(BridgeTest, EmptyLocationsAreReportedAtTheNextDrainAndCallNothing) {
    DizedavedaVEV& bridge = Created();
    bridge.ShowBanner("", 0, 0, AdAlign::BOTTOM_CENTER);
    bridge.ShowInterstitial("");
    bridge.ShowIncentivizedAd("");
    bridge.CheckIncentivizedAdAvailable("");
    EXPECT_TRUE(native.Calls().empty());
    EXPECT_TRUE(listener.events.empty()) << "reports wait for the drain";
    bridge.Update();
    EXPECT_EQ(listener.events, Strings(4, "OnError INVALID_PARAMETERS Invalid location"));
}

TEST_F(BridgeTest, PurchaseEventChecksContentIdThenCurrency) {
    DizedavedaVEV& bridge = Created();
    // Both texts are empty here, yet only the content ID is reported: a call stops at its first
    // failed check. The second call has a content ID and so gets as far as the currency.
    bridge.SendPurchaseEvent("", PurchaseAction::NEW_PURCHASE, 1.0f, "");
    bridge.SendPurchaseEvent("gems", PurchaseAction::NEW_PURCHASE, 1.0f, "");
    EXPECT_TRUE(native.Calls().empty());
    bridge.Update();
    EXPECT_EQ(listener.events, (Strings{"OnError INVALID_PARAMETERS Invalid contentID",
                                        "OnError INVALID_PARAMETERS Invalid currency"}));
}

// The first Close reaches the library, and after that the closed check comes before any other, so
// each call gives one report whatever its arguments are.
TEST_F(BridgeTest, ClosedBridgeReportsEveryCallAndCallsNothing) {
    DizedavedaVEV& bridge = Created();
    bridge.Close();
    EXPECT_EQ(native.CallNames(), Strings{"Close"});
    EXPECT_TRUE(bridge.IsClosed());
    native.ClearCalls();

    bridge.ShowBanner("in_game_banner", 0, 0, AdAlign::BOTTOM_CENTER);
    bridge.ShowInterstitial("");  // closed wins over the empty location
    bridge.ShowIncentivizedAd("continue_iv");
    bridge.CheckIncentivizedAdAvailable("continue_iv");
    bridge.HideBanner();
    bridge.Pause();
    bridge.Resume();
    bridge.ShowMoreFreeGames();
    bridge.SetGameLanguage(GameLanguage::ENGLISH);
    bridge.SendPurchaseEvent("", PurchaseAction::NEW_PURCHASE, 1.0f, "EUR");
    // Closed, the bridge answers false by itself; the fake would have answered 1.
    EXPECT_FALSE(bridge.OnBackPressed());
    bridge.Close();
    EXPECT_TRUE(native.Calls().empty());
    // Update still drains the queue on a closed bridge, otherwise these reports would not arrive.
    bridge.Update();
    // Twelve reports: ten from ShowBanner to SendPurchaseEvent, one from OnBackPressed and one
    // from the second Close.
    EXPECT_EQ(listener.events, Strings(12, "OnError SDK_IS_CLOSED "));
    // Closing does not free the place of the single bridge. The Shutdown in TearDown is what lets
    // the next test create one.
    EXPECT_EQ(DizedavedaVEV::CreateInstance("1234:56789", "1.0.0", GameLanguage::ENGLISH, false,
                                            &listener),
              nullptr)
        << "a closed bridge is never created again";
}

TEST_F(BridgeTest, CallbacksFromALibraryThreadArriveInOrderAtTheNextDrain) {
    DizedavedaVEV& bridge = Created();
    std::thread library([&] {
        // The strings die as soon as each callback returns, as the library's do.
        std::string location = "continue_iv";
        native.adWillDisplay(location.c_str(), 2);
        location = "continue_iv";
        native.adReward(location.c_str());
        native.adWasClosed(location.c_str(), 2);
        // Overwrites the text before the drain, so a bridge that kept the pointer instead of
        // copying the characters would not deliver the right location.
        location.assign(location.size(), 'x');
    });
    // Joining first means that all callbacks have returned, so the empty event list proves that
    // they were queued and not delivered on the library's thread.
    library.join();
    EXPECT_TRUE(listener.events.empty());
    bridge.Update();
    EXPECT_EQ(listener.events,
              (Strings{"AdWillDisplay continue_iv INCENTIVIZED", "AdReward continue_iv",
                       "AdWasClosed continue_iv INCENTIVIZED"}));
    // The listener notes the thread of its events, and it must be the one that called Update.
    for (std::thread::id id : listener.threads) EXPECT_EQ(id, std::this_thread::get_id());
}

// Numbers are turned into names on the way to the listener. For adWillNotDisplay the 4 is the
// reason, CANCELLED, and the 1 the ad type, INTERSTITIAL.
TEST_F(BridgeTest, EveryRegisteredCallbackReachesItsListenerOperation) {
    DizedavedaVEV& bridge = Created();
    std::thread library([&] {
        native.sdkReady();
        native.adWillDisplay("a", 0);
        native.adWillNotDisplay("b", 4, 1);
        native.adWasClosed("c", 1);
        native.adReward("d");
        native.bannerWillExpand();
        native.bannerWasMinimized();
        native.receivedAdAvailableStatus("e", 1);
        native.moreFreeGamesStatusChanged(2);
        native.onError(1, "maintenance");
        // A null string must arrive as empty text, which is why the expected event ends in a
        // space.
        native.adReward(nullptr);
        native.receivedAdAvailableStatus("f", 42);  // unknown values keep their number
    });
    library.join();
    bridge.Update();
    EXPECT_EQ(
        listener.events,
        (Strings{"SDKReady", "AdWillDisplay a BANNER", "AdWillNotDisplay b CANCELLED INTERSTITIAL",
                 "AdWasClosed c INTERSTITIAL", "AdReward d", "BannerWillExpand",
                 "BannerWasMinimized", "ReceivedAdAvailableStatus e CAPPING_REACHED",
                 "MoreFreeGamesStatusChanged AVAILABLE_WITH_NEW_GAMES",
                 "OnError SDK_NOT_READY maintenance", "AdReward ",
                 "ReceivedAdAvailableStatus f 42"}));
}

TEST_F(BridgeTest, CallbackArrivingWithoutAListenerIsDroppedWhenRun) {
    DizedavedaVEV& bridge = Created();
    // The listener is looked up when a queued callback runs, not when it arrives. The first Update
    // uses up both entries without a receiver, so putting the listener back does not revive them;
    // only the later sdkReady is delivered.
    Listener::SetListener(nullptr);
    native.sdkReady();
    native.adReward("continue_iv");
    bridge.Update();
    Listener::SetListener(&listener);
    bridge.Update();
    EXPECT_TRUE(listener.events.empty());
    native.sdkReady();
    bridge.Update();
    EXPECT_EQ(listener.events, Strings{"SDKReady"});
}

TEST_F(BridgeTest, ThreeThreadsCallingBackAtOnceLoseNothing) {
    DizedavedaVEV& bridge = Created();
    constexpr int EACH = 300;
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) {
        // The thread number is captured by value because the loop changes t while the thread is
        // running.
        threads.emplace_back([&, t] {
            for (int i = 0; i < EACH; ++i) {
                std::string location = "t" + std::to_string(t) + "_" + std::to_string(i);
                native.adReward(location.c_str());
            }
        });
    }
    // The threads must be finished before the drain, so that one Update finds all 900 entries.
    for (std::thread& t : threads) t.join();
    bridge.Update();
    ASSERT_EQ(listener.events.size(), 3u * EACH);
    // Within one thread the order holds.
    for (int t = 0; t < 3; ++t) {
        int next = 0;
        std::string prefix = "AdReward t" + std::to_string(t) + "_";
        for (const std::string& e : listener.events) {
            // Skips events of the other threads, since the order between threads is not fixed.
            if (e.rfind(prefix, 0) != 0) continue;
            // The expected number goes up by one per event, so a lost, repeated or swapped entry
            // of this thread shows as a mismatch.
            EXPECT_EQ(e, prefix + std::to_string(next));
            ++next;
        }
        EXPECT_EQ(next, EACH);
    }
}

// Starts from a mixed set of rotation flags and from PortraitUpsideDown, an orientation that
// neither locking nor restoring produces, so that any change is visible.
class OrientationTest : public BridgeTest {
protected:
    void SetUp() override {
        // The base set-up comes first because it removes an old bridge and installs the fake
        // table.
        BridgeTest::SetUp();
        screen.width = 1080;
        screen.height = 1920;
        screen.autorotateToPortrait = true;
        screen.autorotateToPortraitUpsideDown = false;
        screen.autorotateToLandscapeLeft = false;
        screen.autorotateToLandscapeRight = true;
        screen.orientation = engine::ScreenOrientation::PortraitUpsideDown;
        DizedavedaVEV::SetScreenSettings(&screen);
    }
    engine::ScreenSettings screen;
};

TEST_F(OrientationTest, LockPortraitThenLandscapeThenRestoreBringsBackTheFirstSnapshot) {
    DizedavedaVEV& bridge = Created();
    // The value 1 asks for portrait: both portrait rotations are allowed, both landscape ones are
    // not, and the orientation becomes AutoRotation.
    native.lockOrientation(1);
    EXPECT_EQ(DizedavedaVEV::OrientationHelper(), nullptr) << "applied on the main thread only";
    bridge.Update();
    ASSERT_NE(DizedavedaVEV::OrientationHelper(), nullptr);
    EXPECT_FALSE(screen.autorotateToLandscapeLeft);
    EXPECT_FALSE(screen.autorotateToLandscapeRight);
    EXPECT_TRUE(screen.autorotateToPortrait);
    EXPECT_TRUE(screen.autorotateToPortraitUpsideDown);
    EXPECT_EQ(screen.orientation, engine::ScreenOrientation::AutoRotation);

    // A second lock without a restore in between must not take a new snapshot. If it did, the
    // restore below would bring back the portrait lock, with landscape right off and upside down
    // on.
    native.lockOrientation(2);
    bridge.Update();
    EXPECT_TRUE(screen.autorotateToLandscapeLeft);
    EXPECT_TRUE(screen.autorotateToLandscapeRight);
    EXPECT_FALSE(screen.autorotateToPortrait);
    EXPECT_FALSE(screen.autorotateToPortraitUpsideDown);

    // The four flags return exactly as the fixture set them, while the orientation is derived from
    // the screen size: 1080 by 1920 gives Portrait, not the earlier PortraitUpsideDown.
    native.restoreOrientation();
    bridge.Update();
    EXPECT_TRUE(screen.autorotateToPortrait);
    EXPECT_FALSE(screen.autorotateToPortraitUpsideDown);
    EXPECT_FALSE(screen.autorotateToLandscapeLeft);
    EXPECT_TRUE(screen.autorotateToLandscapeRight);
    // The snapshot keeps portrait for a screen taller than wide.
    EXPECT_EQ(screen.orientation, engine::ScreenOrientation::Portrait);
}

TEST_F(OrientationTest, LockAllAllowsEveryRotationAndUnknownValuesChangeNothing) {
    DizedavedaVEV& bridge = Created();
    // The unknown value goes first, while the fixture's state is untouched, so that any effect
    // would show. The 0 afterwards allows all four rotations.
    native.lockOrientation(7);
    bridge.Update();
    EXPECT_FALSE(screen.autorotateToLandscapeLeft);
    EXPECT_EQ(screen.orientation, engine::ScreenOrientation::PortraitUpsideDown);
    native.lockOrientation(0);
    bridge.Update();
    EXPECT_TRUE(screen.autorotateToLandscapeLeft && screen.autorotateToLandscapeRight &&
                screen.autorotateToPortrait && screen.autorotateToPortraitUpsideDown);
    EXPECT_EQ(screen.orientation, engine::ScreenOrientation::AutoRotation);
}

TEST_F(OrientationTest, RestoreBeforeAnyLockDoesNothing) {
    DizedavedaVEV& bridge = Created();
    // With no lock there is no snapshot to return to, and the request must not create the helper
    // either.
    native.restoreOrientation();
    bridge.Update();
    EXPECT_EQ(screen.orientation, engine::ScreenOrientation::PortraitUpsideDown);
    EXPECT_EQ(DizedavedaVEV::OrientationHelper(), nullptr);
}

TEST_F(OrientationTest, WideScreenSnapshotRestoresLandscapeLeft) {
    // The size is changed before the lock, so the snapshot sees a screen wider than tall.
    screen.width = 1920;
    screen.height = 1080;
    DizedavedaVEV& bridge = Created();
    native.lockOrientation(1);
    native.restoreOrientation();
    // Both requests wait in the queue and run in order within this one drain. Had they been
    // swapped, the restore would find no snapshot and the orientation would end as AutoRotation.
    bridge.Update();
    EXPECT_EQ(screen.orientation, engine::ScreenOrientation::LandscapeLeft);
}

}  // namespace
}  // namespace DizedavedaVEV
