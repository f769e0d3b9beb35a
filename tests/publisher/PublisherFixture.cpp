/*
 * Gives each test a freshly loaded library with short delays and with its callbacks routed into
 * the shared log, and undoes this afterwards. Options travel through environment variables, so
 * they must be set before the Init that should see them. A test normally starts a session, makes
 * its calls and then settles, which uses an availability request as a marker to tell which
 * callbacks came before it.
 */
#include "tests/publisher/PublisherFixture.h"

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace publisher_test {

void PublisherFixture::SetUp() {
    // Variables from the shell or an earlier test would otherwise change the behaviour under test.
    ClearOptions();
    SetOption("READY_DELAY_MS", "2");
    SetOption("DISPLAY_DELAY_MS", "2");
    SetOption("AVAILABILITY_DELAY_MS", "2");
    SetOption("INTERSTITIAL_DURATION_MS", "3");
    SetOption("REWARDED_DURATION_MS", "3");
    SetOption("MORE_GAMES_DELAY_MS", "0");
    log.Clear();
    library = std::make_unique<PublisherLibrary>(HEXFALL_PUBLISHER_LIBRARY);
    // On a failed load this returns before any unbound entry point is called. TearDown still runs,
    // so it makes the same check.
    ASSERT_EQ(library->Error(), "");
    library->DizedavedaVEV_Ostra_Set_Callback_SDKReady(RecordSDKReady);
    library->DizedavedaVEV_Ostra_Set_Callback_AdWillDisplay(RecordAdWillDisplay);
    library->DizedavedaVEV_Ostra_Set_Callback_AdWillNotDisplay(RecordAdWillNotDisplay);
    library->DizedavedaVEV_Ostra_Set_Callback_AdWasClosed(RecordAdWasClosed);
    library->DizedavedaVEV_Ostra_Set_Callback_AdReward(RecordAdReward);
    library->DizedavedaVEV_Ostra_Set_Callback_BannerWillExpand(RecordBannerWillExpand);
    library->DizedavedaVEV_Ostra_Set_Callback_BannerWasMinimized(RecordBannerWasMinimized);
    library->DizedavedaVEV_Ostra_Set_Callback_ReceivedAdAvailableStatus(
        RecordReceivedAdAvailableStatus);
    library->DizedavedaVEV_Ostra_Set_Callback_MoreFreeGamesStatusChanged(
        RecordMoreFreeGamesStatusChanged);
    library->DizedavedaVEV_Ostra_Set_Callback_OnError(RecordOnError);
    library->QXAds_Ostra_Set_Callback_LockOrientation(RecordLockOrientation);
    library->QXAds_Ostra_Set_Callback_RestoreOrientation(RecordRestoreOrientation);
}

void PublisherFixture::TearDown() {
    if (library && library->Error().empty() && library->DizedavedaVEV_Ostra_Close != nullptr) {
        library->DizedavedaVEV_Ostra_Close();
    }
    // Unloaded before the log is cleared, so a late callback cannot leak into the next test.
    library.reset();
    log.Clear();
    ClearOptions();
}

void PublisherFixture::SetOption(const std::string& key, const std::string& value) {
    setenv(("HEXFALL_PUBLISHER_" + key).c_str(), value.c_str(), 1);
}

void PublisherFixture::ClearOptions() {
    // Names are collected first because unsetenv changes the array that this loop walks.
    std::vector<std::string> names;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        // 18 is the length of the prefix, including its last underscore.
        if (std::strncmp(*entry, "HEXFALL_PUBLISHER_", 18) != 0) continue;
        const char* equals = std::strchr(*entry, '=');
        // The name ends before the equals sign: "HEXFALL_PUBLISHER_VERBOSE=1" gives 25 characters.
        const std::size_t length =
            equals != nullptr ? static_cast<std::size_t>(equals - *entry) : std::strlen(*entry);
        names.emplace_back(*entry, length);
    }
    for (const std::string& name : names) unsetenv(name.c_str());
}

int32_t PublisherFixture::Init() {
    return library->DizedavedaVEV_Ostra_Init("1234:56789", "1.0.0",
                                             DizedavedaVEV_GameLanguage_ENGLISH, 1);
}

void PublisherFixture::StartSession() {
    // A failed ASSERT leaves only this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    ASSERT_EQ(Init(), 1);
    ASSERT_TRUE(log.WaitForName("MoreFreeGamesStatusChanged")) << "no feed status after ready";
    const std::vector<Callback> callbacks = log.Callbacks();
    ASSERT_EQ(callbacks.size(), 2u);
    ASSERT_EQ(callbacks.front(), (Callback{"SDKReady", "", 0, 0}));
    log.Clear();
}

std::vector<Callback> PublisherFixture::Settle(const std::string& reportedMarker) {
    library->DizedavedaVEV_Ostra_CheckIncentivizedAdAvailable("settle_marker");
    const auto isMarker = [&](const Callback& callback) {
        // A library that is not ready answers the request with this error instead. The first such
        // error counts as the marker, even if an earlier request caused it.
        return (callback.name == "ReceivedAdAvailableStatus" && callback.text == reportedMarker) ||
               (callback.name == "OnError" && callback.text == "SDK not ready");
    };
    EXPECT_TRUE(log.WaitFor(isMarker)) << "the marker never came back";
    std::vector<Callback> before;
    for (const Callback& callback : log.Callbacks()) {
        if (isMarker(callback)) break;
        before.push_back(callback);
    }
    log.Clear();
    return before;
}

std::vector<Callback> PublisherFixture::SettleAfter(std::size_t count,
                                                    const std::string& reportedMarker) {
    // A timeout is not reported here; the caller's comparison then shows which callbacks are
    // missing.
    log.WaitForCount(count);
    return Settle(reportedMarker);
}

std::string ScratchPath(const std::string& name) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string testName = test->name();
    // Parameterised test names contain a slash, which would be taken as a directory:
    // "Test/not_json" becomes "Test_not_json".
    for (char& c : testName) {
        if (c == '/') c = '_';
    }
    // The process id keeps test processes running in parallel apart.
    const std::string path = ::testing::TempDir() + "publisher_" + std::to_string(getpid()) + "_" +
                             testName + "_" + name;
    std::remove(path.c_str());
    return path;
}

}  // namespace publisher_test
