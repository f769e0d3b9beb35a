// The social manager over the local game-services stand-in: sign-in and its polling, the name
// table, score and achievement reports, and the store kept across runs.

#include <gtest/gtest.h>

#include <ostream>

#include <cstdlib>

#include "SocialFixture.h"
#include "engine/assets/Assets.h"
#include "services/social/GameServicesCatalog.h"
#include "services/social/GameServicesOverlay.h"
#include "services/social/SocialPlatformException.h"

namespace hexfall::test {
namespace {

using SocialManagerTest = SocialFixture;

TEST_F(SocialManagerTest, SignInSucceedsOnTheNextFrame) {
    Make();
    // The request is already under way after Make, but its answer waits for a frame, so listeners
    // can subscribe before any event is raised.
    EXPECT_FALSE(social->IsSignedIn()) << "the answer never comes inside the request";
    EXPECT_TRUE(events.empty());
    host.RunFrame();
    EXPECT_TRUE(social->IsSignedIn());
    EXPECT_EQ(events, Strings{"OnSignedIn"});
    // At 60 frames per second this is two and a half seconds, enough for the once-a-second polling
    // to ask the service more than once.
    host.RunFrames(150);
    EXPECT_EQ(events, Strings{"OnSignedIn"}) << "the polling agrees and raises nothing more";
}

struct FailingSignIn {
    // Names the parameterised case, in the test's name as well as in failure output.
    const char* name;
    bool setting;
    const char* variable;  ///< value of HEXFALL_SOCIAL_SIGNIN, or null
    friend std::ostream& operator<<(std::ostream& os, const FailingSignIn& row) {
        return os << row.name;
    }
};

class SignInFailure : public SocialFixture, public ::testing::WithParamInterface<FailingSignIn> {};

TEST_P(SignInFailure, LeavesThePlayerSignedOutWithoutEvents) {
    const FailingSignIn& c = GetParam();
    // Set before Make, because creating the manager starts the sign-in that reads the variable.
    if (c.variable) ::setenv(LocalGameServices::SIGN_IN_VARIABLE, c.variable, 1);
    Make([&](SocialManager& s) { s.signInFails = c.setting; });
    // Runs through several polls as well, so the polling must not turn a failed sign-in into an
    // event either.
    host.RunFrames(150);
    EXPECT_FALSE(social->IsSignedIn());
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(logLines->Contains("game services: sign-in failed"));
}

// Either way is enough alone: the setting with no variable, or the variable set to "fail" with the
// setting off.
INSTANTIATE_TEST_SUITE_P(Ways, SignInFailure,
                         ::testing::Values(FailingSignIn{"Setting", true, nullptr},
                                           FailingSignIn{"Environment", false, "fail"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SocialManagerTest, OtherEnvironmentValuesLetSignInSucceed) {
    ::setenv(LocalGameServices::SIGN_IN_VARIABLE, "ok", 1);
    Make();
    host.RunFrame();
    EXPECT_TRUE(social->IsSignedIn());
}

TEST_F(SocialManagerTest, SignInWhileAuthenticatedDoesNothing) {
    SignedIn();
    social->SignIn();
    // No answer is waiting, so no request was sent at all. The fixture's SignedIn() leaves the
    // event list empty, which is why the check below expects nothing in it.
    EXPECT_EQ(social->Local()->PendingAnswers(), 0u);
    host.RunFrames(2);
    EXPECT_TRUE(events.empty());
}

TEST_F(SocialManagerTest, SigningOutAtTheServiceIsNoticedWithinASecond) {
    SignedIn();
    social->Local()->SignOut();  // as the service's own screen does
    host.RunFrames(61);          // one second and a frame at 60 frames per second
    // The manager keeps its own flag and compares it with the service once a second. Until a poll
    // has run it may still say signed in.
    EXPECT_FALSE(social->IsSignedIn());
    EXPECT_EQ(events, Strings{"OnSignedOut"});
    host.RunFrames(120);
    EXPECT_EQ(events, Strings{"OnSignedOut"}) << "once";
}

TEST_F(SocialManagerTest, SignOutRaisesAndTellsTheService) {
    SignedIn();
    social->SignOut();
    // No frame is run here: unlike a sign-out made at the service, this one changes the flag, the
    // service and the events at once.
    EXPECT_FALSE(social->IsSignedIn());
    EXPECT_FALSE(social->Local()->IsAuthenticated());
    EXPECT_EQ(events, Strings{"OnSignedOut"});
}

TEST_F(SocialManagerTest, DebugSignInAndOutRaiseBeforeChangingTheFlag) {
    // The service refuses the sign-in, so the flag can change through the debug calls alone.
    Make([](SocialManager& s) { s.signInFails = true; });
    std::vector<bool> seen;
    subs.emplace_back(social->OnSignedIn.Subscribe([&] { seen.push_back(social->IsSignedIn()); }));
    subs.emplace_back(social->OnSignedOut.Subscribe([&] { seen.push_back(social->IsSignedIn()); }));
    social->DebugSignIn();
    EXPECT_TRUE(social->IsSignedIn());
    social->DebugSignOut();
    EXPECT_FALSE(social->IsSignedIn());
    // Each listener sees the value from before the change: false while signing in, true while
    // signing out. Code that listens must go by the event and not by IsSignedIn().
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_FALSE(social->Local()->IsAuthenticated()) << "the service is not told";
}

TEST_F(SocialManagerTest, ADebugSignOutHoldsUntilASignIn) {
    SignedIn();
    // The service is not told and stays authenticated, so each poll finds a difference. The
    // manager must not settle it by signing the player back in.
    social->DebugSignOut();
    host.RunFrames(60 * 3);  // three polls, each answered "authenticated" by the service
    EXPECT_FALSE(social->IsSignedIn());
    EXPECT_EQ(events, Strings{"OnSignedOut"}) << "not signed back in by the polling";
    social->DebugSignIn();
    // After the debug sign-in the flag and the service agree again, so two more seconds of polling
    // add no second OnSignedIn.
    host.RunFrames(60 * 2);
    EXPECT_TRUE(social->IsSignedIn());
    EXPECT_EQ(events, (Strings{"OnSignedOut", "OnSignedIn"}));
}

TEST_F(SocialManagerTest, SubmitScoreReportsToTheMappedLeaderboardNextFrame) {
    SignedIn();
    social->SubmitScore(120, "leaderboard");
    EXPECT_TRUE(events.empty());
    host.RunFrame();
    EXPECT_EQ(events, Strings{"OnScoreReported 120 leaderboard"});
    // The event carries the game's name for the board, while the store files the score under the
    // service's id from the name table.
    EXPECT_EQ(Store().Scores(BOARD_ID), std::vector<std::int64_t>{120});
}

TEST_F(SocialManagerTest, LeaderboardKeepsThePlayersBestOnly) {
    SignedIn();
    for (int score : {120, 80, 200}) social->SubmitScore(score, "leaderboard");
    host.RunFrame();
    EXPECT_EQ(Store().Scores(BOARD_ID), std::vector<std::int64_t>{200});
    // Each submission gets its own answer, even the 80 that does not improve on 120: a report
    // counts as delivered whether or not it changes the best.
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(SocialManagerTest, UnmappedNameIsAnErrorAndSendsNothing) {
    // Empties the table the fixture filled, so that no name can be looked up.
    Make([](SocialManager& s) { s.socialPlatforms.clear(); });
    host.RunFrame();
    events.clear();
    try {
        social->GetSocialPlatformName("leaderboard");
        FAIL() << "no error raised";
    } catch (const SocialPlatformException& error) {
        EXPECT_STREQ(error.what(), "social platform for leaderboard not found");
    }
    // Called directly, the lookup throws. These two calls must catch that and log it, since an
    // exception leaving them would reach the game code that reports a score.
    social->SubmitScore(120, "leaderboard");
    social->UnlockAchievement("score_25");
    host.RunFrames(2);
    EXPECT_TRUE(logLines->Contains("social platform for leaderboard not found"));
    EXPECT_TRUE(logLines->Contains("social platform for score_25 not found"));
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(Store().GetContent().leaderboards.empty());
    // Nothing is waiting at the service, so the calls stopped at the lookup and did not send a
    // report under an empty id.
    EXPECT_EQ(social->Local()->PendingAnswers(), 0u);
}

TEST_F(SocialManagerTest, NameTableTakesTheFirstMatchingRow) {
    Make([](SocialManager& s) {
        // Comes after the fixture's own "leaderboard" row, so it must never be chosen.
        s.socialPlatforms.push_back({"leaderboard", "second.board", ""});
    });
    EXPECT_EQ(social->GetSocialPlatformName("leaderboard"), BOARD_ID);
}

TEST_F(SocialManagerTest, ScoreReportedWhileSignedOutFails) {
    Make([](SocialManager& s) { s.signInFails = true; });
    host.RunFrame();
    social->SubmitScore(42, "leaderboard");
    // A refusal arrives on the next frame too, just like a success, and carries the score and name
    // so that the caller can tell which report failed.
    host.RunFrame();
    EXPECT_EQ(events, Strings{"OnErrorScoreReported 42 leaderboard"});
    EXPECT_TRUE(Store().Scores(BOARD_ID).empty());
}

TEST_F(SocialManagerTest, ScoreThatCannotBeSavedFailsAndIsNotKept) {
    SignedIn();
    // The disk fills up only after the sign-in, so the store has already been set up and just this
    // score's save fails.
    platform.files.SetCapacity(0);
    social->SubmitScore(42, "leaderboard");
    host.RunFrame();
    EXPECT_EQ(events, Strings{"OnErrorScoreReported 42 leaderboard"});
    // The score is taken back from memory as well. Otherwise the board would show a score that was
    // reported as failed and would be gone after a restart.
    EXPECT_TRUE(Store().Scores(BOARD_ID).empty());
}

TEST_F(SocialManagerTest, AchievementIsStoredUnlockedAtOneHundredPercent) {
    SignedIn();
    social->UnlockAchievement("score_25");
    host.RunFrame();
    // The store knows the achievement by its service id, but listeners get the name the game used.
    EXPECT_EQ(events, Strings{"OnAchievementRepored score_25"});
    EXPECT_TRUE(Store().Achievement(ACHIEVEMENT_ID).unlocked);
    EXPECT_DOUBLE_EQ(Store().Achievement(ACHIEVEMENT_ID).progress, 100.0);
}

TEST_F(SocialManagerTest, FailedAchievementReportRaisesNothing) {
    Make([](SocialManager& s) { s.signInFails = true; });
    host.RunFrame();
    social->UnlockAchievement("score_25");
    host.RunFrame();
    // Scores have a failure event and achievements have none; the log line is the only trace of
    // the failure.
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(logLines->Contains("social: achievement score_25 was not reported"));
}

TEST_F(SocialManagerTest, StoreSurvivesARestart) {
    SignedIn();
    social->SubmitScore(150, "leaderboard");
    social->UnlockAchievement("score_25");
    host.RunFrame();

    // A new host with a new manager over the same files. The test never asks for a save, so each
    // successful report must have written the store before its frame ended.
    engine::Host restarted;
    SocialManager& again = Make(restarted);
    const GameServicesStore& kept = *again.Local()->Store();
    EXPECT_EQ(kept.Scores(BOARD_ID), std::vector<std::int64_t>{150});
    EXPECT_TRUE(kept.Achievement(ACHIEVEMENT_ID).unlocked);
}

TEST_F(SocialManagerTest, CorruptedStoreIsReportedAndReplacedAndTheGameGoesOn) {
    // Cut off in the middle of the JSON, and put in place before the manager is created, since
    // that is when the store is read.
    platform.files.SetFile("/data/game_services.json", "{\"format\": 1, \"leaderboards\": 12");
    SignedIn();
    EXPECT_TRUE(logLines->Contains("game services: cannot read /data/game_services.json"));
    EXPECT_TRUE(platform.files.FileContent("/data/game_services.json.corrupt-1").has_value());
    social->SubmitScore(7, "leaderboard");
    host.RunFrame();
    EXPECT_EQ(events, Strings{"OnScoreReported 7 leaderboard"});
}

TEST_F(SocialManagerTest, WithoutADataFolderReportsFailButNothingBreaks) {
    // Without a platform there is no folder for a store. Signing in does not depend on it and
    // still succeeds; a score has nowhere to be kept and is answered with the error event.
    Make([](SocialManager& s) { s.platform = nullptr; });
    host.RunFrame();
    EXPECT_TRUE(social->IsSignedIn());
    social->SubmitScore(7, "leaderboard");
    host.RunFrame();
    EXPECT_EQ(events, (Strings{"OnSignedIn", "OnErrorScoreReported 7 leaderboard"}));
}

TEST_F(SocialManagerTest, NameTableAndCatalogueComeFromTheGameAssets) {
    engine::Assets assets(std::filesystem::path(HEXFALL_SOURCE_DIR) / "assets");
    Make([&](SocialManager& s) {
        // The rows set by the fixture have to go first, so that those found afterwards can only
        // come from the assets.
        s.socialPlatforms.clear();
        s.assets = &assets;
    });
    ASSERT_FALSE(social->socialPlatforms.empty());
    EXPECT_NO_THROW(social->GetSocialPlatformName("leaderboard"));
    const GameServicesCatalog& catalog = social->Local()->Catalog();
    ASSERT_EQ(catalog.leaderboards.size(), 1u);
    // The table and the catalogue each state the board's id, and they must agree or scores would
    // go to a board that the screen does not show.
    EXPECT_EQ(catalog.leaderboards[0].id, social->GetSocialPlatformName("leaderboard"));
    // Every achievement of the service has its row in the table, and the other way round.
    std::size_t achievementRows = 0;
    for (const auto& row : social->socialPlatforms) {
        if (row.name == "leaderboard") continue;
        ++achievementRows;
        // TitleOf gives back the id itself when the catalogue has no title for it, so a result
        // that differs from the id proves that the achievement is listed.
        EXPECT_NE(GameServicesCatalog::TitleOf(catalog.achievements, row.googleplayName),
                  row.googleplayName)
            << row.name << " has no achievement at the service";
    }
    // Each row was found in the catalogue above. With equal counts, and no two rows sharing an id,
    // no achievement is left without a row.
    EXPECT_EQ(achievementRows, catalog.achievements.size());
}

TEST_F(SocialManagerTest, BrokenNameTableAssetIsReportedAndLeavesNothingMapped) {
    engine::MemoryFileSystem files;
    // The JSON is well formed, but the name is a number. One bad row is enough to reject the table
    // as a whole.
    files.SetFile("/assets/Services/game_services.json", R"({"socialPlatforms": [{"name": 3}]})");
    engine::Assets assets("/assets", files);
    Make([&](SocialManager& s) {
        s.socialPlatforms.clear();
        s.assets = &assets;
    });
    EXPECT_TRUE(social->socialPlatforms.empty());
    EXPECT_TRUE(logLines->Contains(engine::LogSeverity::Error, "social: Services/game_services"));
    // With nothing mapped, the lookup fails in the usual way, as it does for a name missing from a
    // good table.
    EXPECT_THROW(social->GetSocialPlatformName("leaderboard"), SocialPlatformException);
}

struct TableRow {
    const char* name;
    const char* json;
    bool ok;
    friend std::ostream& operator<<(std::ostream& os, const TableRow& row) {
        return os << row.name;
    }
};

class NameTableParsing : public ::testing::TestWithParam<TableRow> {};

TEST_P(NameTableParsing, AcceptsOnlyWellFormedRows) {
    // Each text is valid JSON, so a refusal comes from the check of the table's shape and not from
    // the JSON parser.
    auto parsed = SocialManager::ParseNameTable(nlohmann::json::parse(GetParam().json));
    EXPECT_EQ(bool(parsed), GetParam().ok) << parsed.Error();
}

// Only "iosName" may be left out of a row. A list without rows is accepted, while a missing list
// or an object in its place is not.
INSTANTIATE_TEST_SUITE_P(
    Rows, NameTableParsing,
    ::testing::Values(
        TableRow{"Full",
                 R"({"socialPlatforms": [{"name": "a", "googleplayName": "x", "iosName": "y"}]})",
                 true},
        TableRow{"WithoutIosName", R"({"socialPlatforms": [{"name": "a", "googleplayName": "x"}]})",
                 true},
        TableRow{"Empty", R"({"socialPlatforms": []})", true},
        TableRow{"NoList", R"({"rows": []})", false},
        TableRow{"NotAList", R"({"socialPlatforms": {}})", false},
        TableRow{"RowNotAnObject", R"({"socialPlatforms": ["a"]})", false},
        TableRow{"NameMissing", R"({"socialPlatforms": [{"googleplayName": "x"}]})", false},
        TableRow{"IdMissing", R"({"socialPlatforms": [{"name": "a"}]})", false},
        TableRow{"NameNotText", R"({"socialPlatforms": [{"name": 1, "googleplayName": "x"}]})",
                 false},
        TableRow{"TopNotAnObject", R"([1])", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hexfall::test
