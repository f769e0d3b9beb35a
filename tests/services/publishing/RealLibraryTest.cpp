// The bridge over the real substitute library, loaded at run time from the build's bin folder:
// the creation and call failures as the library produces them, and its worker thread's
// callbacks reaching the listener on the draining thread.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "PublisherEnvironment.h"
#include "RecordingListener.h"
#include "services/publishing/Dispatcher.h"
#include "services/publishing/DizedavedaVEV.h"
#include "services/publishing/Listener.h"
#include "services/publishing/NativeApi.h"
#include "services/publishing/Utils.h"

namespace DizedavedaVEV {
namespace {

using hexfall::test::PublisherEnvironment;
using hexfall::test::RecordingListener;
using Strings = std::vector<std::string>;

// Each test owns its whole session: SetUp and TearDown both close the bridge, which is reached
// through static calls and so outlasts any one test object. Events land in the listener when the
// test's own thread calls Dispatcher::Update, so a test that expects a callback has to drain for
// it.
class RealLibraryTest : public ::testing::Test {
protected:
    // Closes a session that an earlier test in the same process may have left open, before this
    // one creates its own.
    void SetUp() override { DizedavedaVEV::Shutdown(); }
    void TearDown() override {
        DizedavedaVEV::Shutdown();  // closes the session: the worker has stopped on return
        // The variables belong to the process, so settings left here would reach later tests that
        // start the library without Apply.
        PublisherEnvironment::Clear();
    }

    // The options must be applied before CreateInstance, because the library reads its variables
    // during Init. The result is null when creation is refused, so callers compare it with nullptr
    // before using it.
    DizedavedaVEV* Create(const PublisherEnvironment::Options& options) {
        PublisherEnvironment::Apply(options);
        return DizedavedaVEV::CreateInstance("4817:20931", "1.0.0", GameLanguage::ENGLISH, true,
                                             &listener);
    }

    /// Drains until `done` holds or ten seconds pass.
    bool DrainUntil(const std::function<bool()>& done) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Each pass drains first and tests afterwards, so a callback already queued is seen
        // without waiting. The one millisecond sleep gives the library's worker time to run, and
        // the deadline turns a callback that never comes into a failed test instead of a hang.
        while (std::chrono::steady_clock::now() < until) {
            Dispatcher::Update();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // The search covers everything recorded so far, so a test waiting for an event that has
    // already happened once must clear the list first.
    bool DrainUntilSeen(const std::string& event) {
        return DrainUntil([&] { return listener.Has(event); });
    }

    RecordingListener listener;
};

TEST_F(RealLibraryTest, OpensByNameAndBindsEveryEntryPoint) {
    engine::Result<BoundLibrary> opened =
        NativeLibrary::Open(Utils::dllname, {HEXFALL_PUBLISHER_DIR});
    ASSERT_TRUE(opened) << opened.Error();
    // FirstMissing gives the name of an unbound entry point, so an empty answer means that the
    // table is complete.
    EXPECT_TRUE(opened.Value().api.FirstMissing().empty());
}

TEST_F(RealLibraryTest, MissingLibraryIsAFailureNamingTheFile) {
    engine::Result<BoundLibrary> opened = NativeLibrary::Open("DizedavedaVEVNowhere", {});
    ASSERT_FALSE(opened);
    // The error holds the file name and not the bare name passed in: DizedavedaVEVNowhere becomes
    // libDizedavedaVEVNowhere.so.
    EXPECT_NE(opened.Error().find("libDizedavedaVEVNowhere.so"), std::string::npos);
}

TEST_F(RealLibraryTest, LibraryLackingAnEntryPointIsAFailureNamingIt) {
    engine::Result<BoundLibrary> opened =
        NativeLibrary::Open("DizedavedaVEVPartial", {HEXFALL_PARTIAL_PUBLISHER_DIR});
    ASSERT_FALSE(opened);
    // The partial library exports DizedavedaVEV_Ostra_Init and nothing more, so binding gets past
    // that name and the error must give DizedavedaVEV_Ostra_ShowBanner.
    EXPECT_NE(opened.Error().find("DizedavedaVEV_Ostra_ShowBanner"), std::string::npos)
        << opened.Error();
}

TEST_F(RealLibraryTest, SessionReportsReadyOnceOnTheDrainingThread) {
    ASSERT_NE(Create({{"MORE_GAMES_STATUS", "AVAILABLE"}}), nullptr);
    ASSERT_TRUE(DrainUntilSeen("MoreFreeGamesStatusChanged AVAILABLE"));
    // Comparing the whole list, and not just looking for one event, is what proves that SDKReady
    // came once and came first.
    EXPECT_EQ(listener.events, (Strings{"SDKReady", "MoreFreeGamesStatusChanged AVAILABLE"}));
    for (std::thread::id id : listener.threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(RealLibraryTest, PlatformSupportRefusedReportsLoadingErrorAtOnce) {
    EXPECT_EQ(Create({{"SUPPORT_INIT", "0"}}), nullptr);
    // No Update call comes before this check, so the error has to be delivered inside
    // CreateInstance itself. The text ends in a space because the listener writes the code, a
    // space and then an empty message.
    EXPECT_EQ(listener.events, Strings{"OnError ERROR_LOADING_NATIVE_LIBRARY "});
}

// Unlike a refused support step, a refused Init leaves the listener silent: the null result is the
// one sign of failure.
TEST_F(RealLibraryTest, LibraryRefusingInitGivesNoBridgeAndNoCallback) {
    EXPECT_EQ(Create({{"INIT_ACCEPTS", "0"}}), nullptr);
    Dispatcher::Update();
    EXPECT_TRUE(listener.events.empty());
    // A session opened after it calls back in order: had the refused one left anything queued,
    // it would come before this session's own first callbacks.
    ASSERT_NE(Create({{"MORE_GAMES_STATUS", "NOT_AVAILABLE"}}), nullptr);
    ASSERT_TRUE(DrainUntilSeen("MoreFreeGamesStatusChanged NOT_AVAILABLE"));
    EXPECT_EQ(listener.events, (Strings{"SDKReady", "MoreFreeGamesStatusChanged NOT_AVAILABLE"}));
}

TEST_F(RealLibraryTest, ErrorReportedByTheLibraryArrivesAsItWasGiven) {
    ASSERT_NE(Create({{"ERROR_CODE", "SDK_NOT_READY"}, {"ERROR_MESSAGE", "maintenance"}}), nullptr);
    ASSERT_TRUE(DrainUntilSeen("OnError SDK_NOT_READY maintenance"));
    EXPECT_EQ(listener.events.front(), "SDKReady");
}

TEST_F(RealLibraryTest, BridgeChecksReportOnceWithoutReachingTheLibrary) {
    DizedavedaVEV* bridge = Create({{"MORE_GAMES_STATUS", "NOT_AVAILABLE"}});
    ASSERT_NE(bridge, nullptr);
    ASSERT_TRUE(DrainUntilSeen("MoreFreeGamesStatusChanged NOT_AVAILABLE"));
    // Start-up events are dropped here so that the exact comparison below covers just the calls
    // made from now on.
    listener.events.clear();
    // Each of the three calls has one empty argument, in turn the location, the content ID and the
    // currency, so each error can be matched to its call by its message.
    bridge->ShowBanner("", 0, 0, AdAlign::BOTTOM_CENTER);
    bridge->SendPurchaseEvent("", PurchaseAction::NEW_PURCHASE, 1.0f, "EUR");
    bridge->SendPurchaseEvent("gems", PurchaseAction::NEW_PURCHASE, 1.0f, "");
    // A marker answered by the library: everything due before it has arrived by then.
    bridge->CheckIncentivizedAdAvailable("marker");
    ASSERT_TRUE(DrainUntilSeen("ReceivedAdAvailableStatus marker AVAILABLE"));
    EXPECT_EQ(listener.events, (Strings{"OnError INVALID_PARAMETERS Invalid location",
                                        "OnError INVALID_PARAMETERS Invalid contentID",
                                        "OnError INVALID_PARAMETERS Invalid currency",
                                        "ReceivedAdAvailableStatus marker AVAILABLE"}));
}

TEST_F(RealLibraryTest, ClosedBridgeStopsTheSessionAndReportsClosed) {
    DizedavedaVEV* bridge = Create({{"MORE_GAMES_STATUS", "NOT_AVAILABLE"}});
    ASSERT_NE(bridge, nullptr);
    ASSERT_TRUE(DrainUntilSeen("MoreFreeGamesStatusChanged NOT_AVAILABLE"));
    bridge->Close();
    // Draining before the clear delivers what was queued up to the close, so that none of it can
    // show up in the final comparison.
    Dispatcher::Update();
    listener.events.clear();
    // The pointer is still used after Close: a closed bridge answers its calls with an error, and
    // OnBackPressed returns false.
    bridge->ShowIncentivizedAd("continue_iv");
    EXPECT_FALSE(bridge->OnBackPressed());
    // Close returned once the library's worker had stopped, so nothing can still be on its way.
    Dispatcher::Update();
    // Round brackets pick the constructor taking a count and a value, so this is two copies of one
    // text, one for each call made after Close.
    EXPECT_EQ(listener.events, Strings(2, "OnError SDK_IS_CLOSED "));
}

TEST_F(RealLibraryTest, RewardedVideoPlaysThroughWithItsOrientationRequests) {
    engine::ScreenSettings screen;
    screen.width = 1080;
    screen.height = 1920;
    // Starts as true so that the wait after the video can look for its return to true.
    screen.autorotateToLandscapeLeft = true;
    DizedavedaVEV::SetScreenSettings(&screen);
    DizedavedaVEV* bridge = Create({{"MORE_GAMES_STATUS", "NOT_AVAILABLE"}});
    ASSERT_NE(bridge, nullptr);
    ASSERT_TRUE(DrainUntilSeen("MoreFreeGamesStatusChanged NOT_AVAILABLE"));
    listener.events.clear();

    bridge->ShowIncentivizedAd("continue_iv");
    ASSERT_TRUE(DrainUntilSeen("AdWasClosed continue_iv INCENTIVIZED"));
    EXPECT_NE(DizedavedaVEV::OrientationHelper(), nullptr) << "the video locked the orientation";
    // The restore request follows the close.
    ASSERT_TRUE(DrainUntil([&] { return screen.autorotateToLandscapeLeft; }));
    // The reward has to arrive between display and close, so code that reacts to the close can
    // already count on it.
    EXPECT_EQ(listener.events,
              (Strings{"AdWillDisplay continue_iv INCENTIVIZED", "AdReward continue_iv",
                       "AdWasClosed continue_iv INCENTIVIZED"}));
    // The screen is 1080 wide and 1920 high, taller than it is wide, which matches the Portrait
    // expected once the video is over.
    EXPECT_EQ(screen.orientation, engine::ScreenOrientation::Portrait);
    DizedavedaVEV::SetScreenSettings(nullptr);
}

}  // namespace
}  // namespace DizedavedaVEV
