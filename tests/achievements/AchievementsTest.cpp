// The achievement kinds against the session's real events, and what achieving does: the order of
// the registry's event and the profile's record, the reports, the queue for the home screen.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/AnalyticsService.h"
#include "tests/achievements/AchievementsFixture.h"

namespace hexfall::testing {
namespace {

// Runs the achievement kinds against a headless session and checks when each counts as achieved
// and what follows from it. A test adds its achievements, calls StartScene, then plays games or
// raises the session's events by hand, and reads the outcome from the achievement, the registry's
// queue, the saved profile and this recording analytics service. Adding has to come before
// StartScene, which moves the list into the registry; the references returned by Add stay valid
// because only the owning pointers move.
struct RecordedAnalytics : AnalyticsService {
    std::vector<AnalyticsEvent> events;
    void Send(const AnalyticsEvent& event) override { events.push_back(event); }
};

class Achievements : public AchievementsFixture {
protected:
    // GoogleTest builds a new fixture object for each test, so the recorded events start out empty
    // every time.
    std::shared_ptr<RecordedAnalytics> analytics = std::make_shared<RecordedAnalytics>();

    void SetUp() override {
        AchievementsFixture::SetUp();
        AnalyticsManager::SetService(analytics);
    }
    void TearDown() override {
        // The service is set through a static call and would outlast the fixture, so it is taken
        // out before the next test.
        AnalyticsManager::SetService(nullptr);
        AchievementsFixture::TearDown();
    }
    // Counts by name over the whole test, so other events the session sends make no difference.
    int Unlocked() const {
        int n = 0;
        for (const auto& e : analytics->events) n += e.name == "achievement_unlocked" ? 1 : 0;
        return n;
    }
};

struct ScoreCase {
    const char* name;
    bool exact;
    int target;
    int finalWaves;
    bool achieved;
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the one from the fixture.
class ScoreKinds : public Achievements, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(ScoreKinds, ExactScoresNeedTheExactFinalWaveAndBestScoresAtLeastTheTarget) {
    const ScoreCase c = GetParam();
    // The two arms have different pointer types, so one is cast to the common base and the other
    // converts to it.
    Achievement* a =
        c.exact
            ? static_cast<Achievement*>(&Add<ExactScoreAchievement>(1, c.target, REWARD::BALL, 1))
            : &Add<ScoreAchievement>(1, c.target, REWARD::BALL, 1);
    StartScene();
    // An exact score can only be judged once the game is over, while a best score can be reached
    // in mid-game.
    EXPECT_EQ(a->InstantDisplay(), !c.exact);
    // A game starts at wave 1, so ending at wave 20 takes 19 turns.
    PlayGame(c.finalWaves);
    EXPECT_EQ(a->Achieved(), c.achieved);
    EXPECT_GE(profile->Data().highScore, c.finalWaves);
}

// ExactPassed tells the two kinds apart: the game goes through wave 20 on its way to 21, and that
// must not count for the exact kind.
INSTANTIATE_TEST_SUITE_P(Cases, ScoreKinds,
                         ::testing::Values(ScoreCase{"ExactHit", true, 20, 20, true},
                                           ScoreCase{"ExactPassed", true, 20, 21, false},
                                           ScoreCase{"ExactShort", true, 20, 19, false},
                                           ScoreCase{"BestReached", false, 50, 50, true},
                                           ScoreCase{"BestPassed", false, 50, 64, true},
                                           ScoreCase{"BestShort", false, 50, 49, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Achievements, BestScoreIsReachedDuringPlayAtTheTurnThatGetsThere) {
    ScoreAchievement& a = Add<ScoreAchievement>(1, 5, REWARD::BALL, 1);
    StartScene();
    gm->Retry();
    // Three turns lead from wave 1 to wave 4, one short of the target.
    for (int w = 1; w < 4; ++w) gm->EndOfTurn();
    EXPECT_FALSE(a.Achieved());
    gm->EndOfTurn();  // wave 5
    EXPECT_TRUE(a.Achieved());
    // Still playing, so the turn itself achieved it and not the end of the game.
    EXPECT_EQ(gm->State(), GameManager::STATE::PLAYING);
}

TEST_F(Achievements, GamesPlayedIsReachedWhenTheTenthGameOverSequenceEnds) {
    GamePlayedAchievement& a = Add<GamePlayedAchievement>(1, 10, REWARD::THEME, 1);
    StartScene();
    for (int g = 0; g < 9; ++g) PlayGame(2);
    EXPECT_FALSE(a.Achieved());
    EXPECT_EQ(a.CurrentScore(), 9);
    PlayGame(2);
    EXPECT_TRUE(a.Achieved());
    EXPECT_FALSE(a.InstantDisplay());
}

TEST_F(Achievements, CollectedBubblesAndDaysInARowCountFromTheProfile) {
    CollectBubblesAchievement& bubbles = Add<CollectBubblesAchievement>(1, 3, REWARD::BALL, 1);
    ConsecutiveDaysAchievement& days = Add<ConsecutiveDaysAchievement>(2, 3, REWARD::BALL, 2);
    StartScene();
    int progressed = 0;
    bubbles.OnProgressed.Subscribe([&](Achievement*) { ++progressed; });
    for (int i = 0; i < 3; ++i) gm->OnBubbleCollected.Raise(nullptr);
    // The profile counts first (it subscribed earlier), so the third bubble reaches 3.
    EXPECT_EQ(progressed, 3);
    EXPECT_TRUE(bubbles.Achieved());

    // The day count is set by hand and the event raised directly, so the test needs no calendar; 2
    // and 3 lie on either side of the target.
    profile->Data().consecutiveDaysPlayed = 2;
    gm->OnConsecutiveDaysUpdated.Raise();
    EXPECT_FALSE(days.Achieved());
    profile->Data().consecutiveDaysPlayed = 3;
    gm->OnConsecutiveDaysUpdated.Raise();
    EXPECT_TRUE(days.Achieved());
    EXPECT_TRUE(days.InstantDisplay());
}

TEST_F(Achievements, TwoVideoAchievementsOnOnePlacementKeepSeparateCounts) {
    auto& first = Add<WatchIVAchievement>(1, 2, REWARD::BALL, 1, "watch_first");
    auto& second = Add<WatchIVAchievement>(2, 2, REWARD::BALL, 2, "watch_second");
    // With the placement shared, only the name passed with the reward can tell the two apart.
    first.ivLocation = second.ivLocation = AdsManager::LocationList::unlock_ball_iv;
    StartScene();
    ads->OnAdsRewardReceived.Raise(AdsManager::LocationList::unlock_ball_iv, "watch_first");
    ads->OnAdsRewardReceived.Raise(AdsManager::LocationList::unlock_ball_iv, "watch_first");
    // A name that neither achievement has must add to neither count.
    ads->OnAdsRewardReceived.Raise(AdsManager::LocationList::unlock_ball_iv, "someone_else");

    EXPECT_TRUE(first.Achieved());
    EXPECT_FALSE(second.Achieved());
    EXPECT_EQ(first.CurrentScore(), 2);
    EXPECT_EQ(second.CurrentScore(), 0);
    const ProfileData saved = SavedProfile();
    EXPECT_EQ(saved.watchedIvs.at("unlock_ball_iv_watch_first"), 2);
    // An unwatched achievement has no entry at all, not an entry of zero.
    EXPECT_EQ(saved.watchedIvs.count("unlock_ball_iv_watch_second"), 0u);
    EXPECT_EQ(first.FullIVLocation(), "unlock_ball_iv_watch_first");
}

TEST_F(Achievements, RegistryAnnouncesBeforeTheProfileRecords) {
    GamePlayedAchievement& a = Add<GamePlayedAchievement>(7, 1, REWARD::THEME, 1);
    a.description = "Play a game";
    StartScene();
    std::vector<std::string> seen;
    // This handler runs in the middle of PlayGame, so its checks see the state between the
    // announcement and the record.
    registry->OnAchieved.Subscribe([&](Achievement* got) {
        seen.push_back("registry");
        EXPECT_EQ(got, &a);
        EXPECT_FALSE(got->Achieved());
        EXPECT_FALSE(profile->Data().HasAchievementId(7));
        // SavedProfile flushes first, so a missing id means it is not recorded yet, not that a
        // write is still waiting.
        EXPECT_FALSE(SavedProfile().HasAchievementId(7));
    });
    // Subscribed after StartScene, so it is called after the registry's own listener has announced
    // the achievement.
    a.OnAchieved.Subscribe([&](Achievement*) { seen.push_back("late listener"); });

    PlayGame(2);

    EXPECT_EQ(seen, (std::vector<std::string>{"registry", "late listener"}));
    EXPECT_TRUE(a.Achieved());
    const ProfileData saved = SavedProfile();
    EXPECT_EQ(saved.achievedIds, std::vector<std::int32_t>{7});
    // Must stop the test on failure, because back() on an empty list is undefined.
    ASSERT_EQ(Unlocked(), 1);
    const AnalyticsEvent& e = analytics->events.back();
    EXPECT_EQ(e.name, "achievement_unlocked");
    // An absent key gives "missing", so the comparison fails with a readable text.
    auto param = [&](const char* key) {
        for (const auto& [k, v] : e.parameters)
            if (k == key) return AnalyticsValueText(v);
        return std::string("missing");
    };
    EXPECT_EQ(param("achievement_desc"), "Play a game");
    EXPECT_EQ(param("achievement_id"), "7");
    EXPECT_EQ(param("achievement_count"), "1");
}

TEST_F(Achievements, AchievingTwiceRaisesNothingSavesNothingReportsNothing) {
    GamePlayedAchievement& a = Add<GamePlayedAchievement>(7, 1, REWARD::THEME, 1);
    StartScene();
    PlayGame(2);
    ASSERT_TRUE(a.Achieved());
    int raised = 0;
    // Both listeners are added after the first achieving, so they count repeats only.
    a.OnAchieved.Subscribe([&](Achievement*) { ++raised; });
    registry->OnAchieved.Subscribe([&](Achievement*) { ++raised; });
    const ProfileData before = SavedProfile();
    a.DebugAchieve();
    PlayGame(2);
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(Unlocked(), 1);
    EXPECT_EQ(SavedProfile().achievedIds, before.achievedIds);
    // Taking an entry removes it: the first call returns the single entry and the second finds the
    // queue empty.
    EXPECT_EQ(registry->NextPendingAchievement(), &a);
    EXPECT_EQ(registry->NextPendingAchievement(), nullptr);
}

TEST_F(Achievements, PendingAchievementsComeOutOldestFirst) {
    auto& early = Add<ScoreAchievement>(1, 2, REWARD::BALL, 1);
    auto& late = Add<GamePlayedAchievement>(2, 1, REWARD::BALL, 2);
    StartScene();
    EXPECT_FALSE(registry->HasPendingAchievments());
    EXPECT_EQ(registry->NextPendingAchievement(), nullptr);
    // The first turn reaches wave 2 and achieves the score; the game count follows only when the
    // game over sequence ends.
    PlayGame(3);
    EXPECT_TRUE(registry->HasPendingAchievments());
    EXPECT_EQ(registry->NextPendingAchievement(), &early);
    EXPECT_EQ(registry->NextPendingAchievement(), &late);
    EXPECT_FALSE(registry->HasPendingAchievments());
}

TEST_F(Achievements, AnAchievementKeptInTheProfileRegistersAchievedAndIsNotPending) {
    ProfileData saved;
    saved.achievedIds = {3};
    // The file has to exist before StartScene, since the profile loads it at start.
    SaveProfile(saved);
    auto& a = Add<GamePlayedAchievement>(3, 50, REWARD::BALL, 2);
    StartScene();
    // The saved id decides here, although no game of the 50 has been played.
    EXPECT_TRUE(a.Achieved());
    PlayGame(2);
    EXPECT_FALSE(registry->HasPendingAchievments());
}

TEST_F(Achievements, EquipAnnouncesTheRewardByItsKindAndId) {
    auto& theme = Add<GamePlayedAchievement>(1, 1, REWARD::THEME, 2);
    auto& ball = Add<GamePlayedAchievement>(2, 1, REWARD::BALL, 1);
    // An unlockId of -1 stands for no reward, so Equip announces nothing: three calls below leave
    // two entries.
    auto& none = Add<GamePlayedAchievement>(3, 1, REWARD::BALL, -1);
    StartScene();
    PlayGame(2);
    std::vector<std::pair<REWARD, int>> asked;
    for (Achievement* a : {static_cast<Achievement*>(&theme), static_cast<Achievement*>(&ball),
                           static_cast<Achievement*>(&none)})
        a->OnEquipReward.Subscribe([&](REWARD type, int id) { asked.emplace_back(type, id); });
    theme.Equip();
    ball.Equip();
    none.Equip();
    EXPECT_EQ(asked, (std::vector<std::pair<REWARD, int>>{{REWARD::THEME, 2}, {REWARD::BALL, 1}}));
    EXPECT_FLOAT_EQ(theme.ProgressCoef(), 1.0f);
}

}  // namespace
}  // namespace hexfall::testing
