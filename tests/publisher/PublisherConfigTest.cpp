// How the library is told what to do: a JSON file, environment variables over it, the record
// file of calls and callbacks, and the diagnostics it prints on request.
#include "tests/publisher/PublisherFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace publisher_test {
namespace {

using nlohmann::json;

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before the library is started on it. Binary mode keeps line ends as given.
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Each line must be a complete JSON value: parse throws on anything else, an empty line included,
// which fails the test. A file that cannot be opened gives an empty list, so the lookups that
// follow find nothing.
std::vector<json> ReadRecord(const std::string& path) {
    std::ifstream file(path);
    std::vector<json> lines;
    std::string line;
    while (std::getline(file, line)) lines.push_back(json::parse(line));
    return lines;
}

// The first recorded line that holds every member of pattern.
const json* FindEntry(const std::vector<json>& lines, const json& pattern) {
    // Members that the pattern does not name are ignored, and the first match wins. The result
    // points into lines, so the vector must outlive it and stay unchanged.
    for (const json& line : lines) {
        bool matches = true;
        for (const auto& [key, value] : pattern.items()) {
            // The contains check has to come first, because operator[] on a const json has no
            // defined result for a missing key.
            matches = matches && line.contains(key) && line[key] == value;
        }
        if (matches) return &line;
    }
    return nullptr;
}

using ConfigTest = PublisherFixture;

TEST_F(ConfigTest, JsonFileSetsBehaviourAndEnvironmentOverridesIt) {
    const std::string path = ScratchPath("config.json");
    WriteFile(path, R"({"rewarded_fill_rate": 0, "lock_orientation": "none", "reward_rate": 0,
                       "display_delay_ms": 2})");
    // Options are named without their prefix: REWARDED_FILL_RATE here is the variable
    // HEXFALL_PUBLISHER_REWARDED_FILL_RATE in the library's messages.
    SetOption("CONFIG", path);
    ASSERT_NO_FATAL_FAILURE(StartSession());
    library->DizedavedaVEV_Ostra_ShowIncentivizedAd("continue_iv");
    EXPECT_EQ(SettleAfter(1),
              (std::vector<Callback>{{"AdWillNotDisplay", "continue_iv",
                                      DizedavedaVEV_AdNotDisplayReason_NO_AD_AVAILABLE,
                                      DizedavedaVEV_AdType_INCENTIVIZED}}));
    library->DizedavedaVEV_Ostra_Close();

    // CONFIG is still set, so the next session reads the same file with its fill rate of 0, and
    // the variable's 1 has to beat it. The change is made between Close and StartSession so that
    // the new session picks it up.
    SetOption("REWARDED_FILL_RATE", "1");
    ASSERT_NO_FATAL_FAILURE(StartSession());
    library->DizedavedaVEV_Ostra_ShowIncentivizedAd("continue_iv");
    // Filled now; the file's other keys still hold: no orientation lock, no reward.
    EXPECT_EQ(SettleAfter(2),
              (std::vector<Callback>{
                  {"AdWillDisplay", "continue_iv", DizedavedaVEV_AdType_INCENTIVIZED, 0},
                  {"AdWasClosed", "continue_iv", DizedavedaVEV_AdType_INCENTIVIZED, 0}}));
}

// The fill rate is moved through the three layers in turn: file 0 with game 1 shows a video,
// adding variable 0 stops it, removing the variable shows it again, and dropping the game's
// settings leaves the file's 0.
TEST_F(ConfigTest, GameSettingsGoOverTheFileAndUnderTheEnvironment) {
    const std::string path = ScratchPath("config.json");
    WriteFile(path, R"({"rewarded_fill_rate": 0, "lock_orientation": "none"})");
    SetOption("CONFIG", path);
    // Ends the session it uses, so each call needs its own StartSession before it. Looking at the
    // first callback works because the file sets lock_orientation to none; with a lock,
    // LockOrientation would arrive ahead of AdWillDisplay.
    auto showsVideo = [&] {
        library->DizedavedaVEV_Ostra_ShowIncentivizedAd("continue_iv");
        const std::vector<Callback> got = SettleAfter(1);
        library->DizedavedaVEV_Ostra_Close();
        return !got.empty() && got.front().name == "AdWillDisplay";
    };
    // Returns 1 when the settings are accepted and 0 when they are refused. Accepted settings
    // outlast Close and apply to later sessions until they are replaced or cleared.
    ASSERT_EQ(library->DizedavedaVEV_OstraSupport_Configure(R"({"rewarded_fill_rate": 1})"), 1);
    ASSERT_NO_FATAL_FAILURE(StartSession());
    EXPECT_TRUE(showsVideo()) << "the game's settings win over the file";

    SetOption("REWARDED_FILL_RATE", "0");
    ASSERT_NO_FATAL_FAILURE(StartSession());
    EXPECT_FALSE(showsVideo()) << "a variable wins over the game's settings";

    // Drops the fill rate variable so that the game's settings decide again; CONFIG is then set
    // anew to keep the file's 0 underneath them.
    ClearOptions();
    SetOption("CONFIG", path);
    EXPECT_EQ(library->DizedavedaVEV_OstraSupport_Configure(R"({"fil_rate": 1})"), 0)
        << "an unknown key is refused";
    ASSERT_NO_FATAL_FAILURE(StartSession());
    EXPECT_TRUE(showsVideo()) << "refused settings leave the kept ones";
    ASSERT_EQ(library->DizedavedaVEV_OstraSupport_Configure(""), 1);
    ASSERT_NO_FATAL_FAILURE(StartSession());
    EXPECT_FALSE(showsVideo()) << "cleared: the file alone";
}

// One faulty source, either a file or a variable. The name becomes the test's suffix, so it must
// be unique and made of letters, digits or underscores.
struct BadSource {
    const char* name;
    const char* fileText;  // null: no file
    const char* envKey;    // null: no variable
    const char* envValue;
    const char* mentioned;  // in the reported message
};

// The expected text is the part that helps to find the mistake: the key or variable at fault, the
// allowed range, or for unknown_reason one of the names that would have been accepted.
const BadSource BAD_SOURCES[] = {
    {"not_json", "{\"offline\": tru", nullptr, nullptr, "not valid JSON"},
    {"not_an_object", "[1, 2]", nullptr, nullptr, "must hold one JSON object"},
    {"unknown_key", "{\"fil_rate\": 1}", nullptr, nullptr, "unknown key 'fil_rate'"},
    {"wrong_type", "{\"offline\": \"yes\"}", nullptr, nullptr,
     "key 'offline' must be true or false"},
    {"rate_out_of_range", nullptr, "REWARDED_FILL_RATE", "1.5",
     "HEXFALL_PUBLISHER_REWARDED_FILL_RATE"},
    {"not_a_number", nullptr, "READY_DELAY_MS", "soon", "HEXFALL_PUBLISHER_READY_DELAY_MS"},
    {"unknown_reason", nullptr, "REWARDED_FAIL_REASON", "BAD_LUCK", "NO_AD_AVAILABLE"},
    {"missing_file", nullptr, "CONFIG", "/nonexistent/publisher.json", "cannot open config file"},
    {"misspelt_variable", nullptr, "OFLINE", "1", "unknown variable HEXFALL_PUBLISHER_OFLINE"},
    {"delay_out_of_range", "{\"ready_delay_ms\": 100000000}", nullptr, nullptr,
     "key 'ready_delay_ms' must be an integer from 0 to 86400000"},
    {"nested_too_deep", "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[",
     nullptr, nullptr, "nests deeper than 64"},
};

class BadSourceTest : public PublisherFixture, public ::testing::WithParamInterface<BadSource> {};

TEST_P(BadSourceTest, IsReportedThroughOnErrorAndTheSessionRefusesToRunWithIt) {
    const BadSource& source = GetParam();
    if (source.fileText != nullptr) {
        const std::string path = ScratchPath("config.json");
        WriteFile(path, source.fileText);
        SetOption("CONFIG", path);
    }
    if (source.envKey != nullptr) SetOption(source.envKey, source.envValue);
    // Init still returns 1 with a bad source. The refusal arrives through callbacks, and SDKReady
    // never comes, so this test waits for the rejection message instead of starting a session in
    // the usual way.
    ASSERT_EQ(Init(), 1);
    ASSERT_TRUE(
        log.WaitFor([](const Callback& c) { return c.text == "publisher config rejected"; }));
    const std::vector<Callback> callbacks = log.Callbacks();
    // At least one error naming the cause, then the closing rejection. This is an assertion
    // because the lines below index the list and take its last element.
    ASSERT_GE(callbacks.size(), 2u);
    EXPECT_EQ(callbacks[0].name, "OnError");
    EXPECT_EQ(callbacks[0].first, DizedavedaVEV_SDKErrorCode_INVALID_PARAMETERS);
    EXPECT_NE(callbacks[0].text.find(source.mentioned), std::string::npos) << callbacks[0].text;
    EXPECT_EQ(callbacks.back().first, DizedavedaVEV_SDKErrorCode_SDK_NOT_READY);
    for (const Callback& c : callbacks) EXPECT_NE(c.name, "SDKReady");
    // Without this the wait below would be satisfied at once by the errors from Init, and would
    // prove nothing about the ad call.
    log.Clear();

    // No ad is served with the rejected configuration.
    library->DizedavedaVEV_Ostra_ShowIncentivizedAd("continue_iv");
    ASSERT_TRUE(log.WaitForName("OnError"));
    EXPECT_EQ(log.Callbacks()[0].first, DizedavedaVEV_SDKErrorCode_SDK_NOT_READY);
}

INSTANTIATE_TEST_SUITE_P(Sources, BadSourceTest, ::testing::ValuesIn(BAD_SOURCES),
                         [](const auto& info) { return std::string(info.param.name); });

// Valid and refused calls are mixed in one session, then checked twice: the callbacks for what the
// game is told, and the record file for what the library was asked and answered.
TEST_F(ConfigTest, RecordFileKeepsPurchasesLanguageOrientationAndTheFeed) {
    const std::string record = ScratchPath("record.jsonl");
    const std::string config = ScratchPath("config.json");
    // A feed entry may be an object or a bare string. The string serves as both title and picture,
    // as the games recorded for ShowMoreFreeGames show further down.
    WriteFile(config, R"({"more_games_feed": [{"title": "Hex Drop", "picture": "Feed/hex_drop"},
                                              "Feed/orbit"]})");
    SetOption("CONFIG", config);
    SetOption("RECORD_FILE", record);
    ASSERT_NO_FATAL_FAILURE(StartSession());

    const int32_t buy = DizedavedaVEV_PurchaseAction_NEW_PURCHASE;
    // The valid purchase brings no callback and shows up in the record alone. The three after it
    // each spoil one argument, and their errors arrive in call order.
    library->DizedavedaVEV_Ostra_SendPurchaseEvent("gems_100", buy, 0.99f, "EUR");
    library->DizedavedaVEV_Ostra_SendPurchaseEvent("gems_100", buy, 0.99f, "");
    library->DizedavedaVEV_Ostra_SendPurchaseEvent("", buy, 0.99f, "EUR");
    library->DizedavedaVEV_Ostra_SendPurchaseEvent("gems_100", 5, 0.99f, "EUR");
    library->DizedavedaVEV_Ostra_SetGameLanguage(DizedavedaVEV_GameLanguage_FRENCH);
    library->DizedavedaVEV_Ostra_SetGameLanguage(15);
    library->DizedavedaVEV_Ostra_ShowMoreFreeGames();
    library->DizedavedaVEV_Ostra_ShowMoreFreeGames();
    library->DizedavedaVEV_Ostra_ShowInterstitial("continue_interstitial");
    const int32_t invalid = DizedavedaVEV_SDKErrorCode_INVALID_PARAMETERS;
    // Nine callbacks are expected: four errors, one feed status and four for the interstitial,
    // whose lock and restore enclose the display because this file leaves the orientation lock at
    // its default.
    EXPECT_EQ(
        SettleAfter(9),
        (std::vector<Callback>{
            {"OnError", "Invalid currency", invalid, 0},
            {"OnError", "Invalid contentID", invalid, 0},
            {"OnError", "Invalid purchaseAction", invalid, 0},
            {"OnError", "Invalid gameLanguage", invalid, 0},
            // Opening the feed makes its games no longer new, once.
            {"MoreFreeGamesStatusChanged", "", DizedavedaVEV_MoreFreeGamesStatus_AVAILABLE, 0},
            {"LockOrientation", "", DizedavedaVEV_Orientation_Portrait, 0},
            {"AdWillDisplay", "continue_interstitial", DizedavedaVEV_AdType_INTERSTITIAL, 0},
            {"AdWasClosed", "continue_interstitial", DizedavedaVEV_AdType_INTERSTITIAL, 0},
            {"RestoreOrientation", "", 0, 0}}));
    // Closing comes before reading the record, since Close adds a line of its own that the last
    // check looks for.
    library->DizedavedaVEV_Ostra_Close();

    const std::vector<json> lines = ReadRecord(record);
    EXPECT_NE(FindEntry(lines, {{"call", "Init"}, {"gameKey", "1234:56789"}, {"accepted", true}}),
              nullptr);
    // All four members are needed to pick out the accepted purchase, as each refused one differs
    // from it in one of them.
    const json* purchase = FindEntry(lines, {{"call", "SendPurchaseEvent"},
                                             {"contentID", "gems_100"},
                                             {"purchaseAction", buy},
                                             {"currency", "EUR"}});
    ASSERT_NE(purchase, nullptr);
    // The price is passed as a float, and 0.99f widened to double is about 0.9900000095, so an
    // exact comparison with 0.99 would fail.
    EXPECT_NEAR((*purchase)["pricePaid"].get<double>(), 0.99, 1e-6);
    EXPECT_NE(FindEntry(lines, {{"call", "SetGameLanguage"}, {"gameLanguage", 1}}), nullptr);
    const json* feed = FindEntry(lines, {{"call", "ShowMoreFreeGames"}});
    ASSERT_NE(feed, nullptr);
    EXPECT_EQ((*feed)["games"], json::parse(R"([{"title": "Hex Drop", "picture": "Feed/hex_drop"},
                                                {"title": "Feed/orbit", "picture": "Feed/orbit"}])"));
    // Lines for callbacks carry the key "callback" where lines for calls carry "call", so both
    // directions can share one file.
    EXPECT_NE(FindEntry(lines, {{"callback", "LockOrientation"}, {"orientation", 1}}), nullptr);
    EXPECT_NE(FindEntry(lines, {{"callback", "RestoreOrientation"}}), nullptr);
    EXPECT_NE(FindEntry(lines, {{"call", "Close"}}), nullptr);
}

// Opening an unavailable feed brings no callback, not even an error, yet the call is still
// recorded, with an empty list of games. The log is cleared first so that the status sent after
// Init does not count against that silence.
TEST_F(ConfigTest, UnavailableFeedIsReportedAndDoesNotOpen) {
    const std::string record = ScratchPath("record.jsonl");
    SetOption("MORE_GAMES_STATUS", "NOT_AVAILABLE");
    SetOption("RECORD_FILE", record);
    ASSERT_EQ(Init(), 1);
    ASSERT_TRUE(log.WaitForName("MoreFreeGamesStatusChanged"));
    EXPECT_EQ(log.Callbacks().back().first, DizedavedaVEV_MoreFreeGamesStatus_NOT_AVAILABLE);
    log.Clear();
    library->DizedavedaVEV_Ostra_ShowMoreFreeGames();
    EXPECT_EQ(Settle(), std::vector<Callback>{});
    library->DizedavedaVEV_Ostra_Close();
    const std::vector<json> lines = ReadRecord(record);
    const json* feed = FindEntry(lines, {{"call", "ShowMoreFreeGames"}});
    ASSERT_NE(feed, nullptr);
    // An explicit empty array, because a default json value is null and would not compare equal to
    // it.
    EXPECT_EQ((*feed)["games"], json::array());
}

// Two sessions are captured separately: the first must print nothing at all, the second must print
// with every line marked as the library's.
TEST_F(ConfigTest, DiagnosticsGoToStderrOnlyWhenVerbose) {
    ::testing::internal::CaptureStderr();
    ASSERT_NO_FATAL_FAILURE(StartSession());
    library->DizedavedaVEV_Ostra_Close();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

    SetOption("VERBOSE", "1");
    ::testing::internal::CaptureStderr();
    ASSERT_NO_FATAL_FAILURE(StartSession());
    library->DizedavedaVEV_Ostra_ShowIncentivizedAd("continue_iv");
    // RestoreOrientation is the last callback of a shown ad, so once it is here the reward has
    // been handed out and its diagnostic can be expected in the text.
    ASSERT_TRUE(log.WaitForName("RestoreOrientation"));
    library->DizedavedaVEV_Ostra_Close();
    const std::string text = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(text.find("AdReward"), std::string::npos) << text;
    // Searching backwards from position 0 can match at the very start alone, so this is a prefix
    // test. An empty line would fail it too.
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) EXPECT_EQ(line.rfind("[publisher] ", 0), 0u) << line;
}

}  // namespace
}  // namespace publisher_test
