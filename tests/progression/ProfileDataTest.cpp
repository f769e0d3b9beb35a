// The profile record's own rules.

#include <gtest/gtest.h>

#include "progression/ProfileData.h"

using namespace hexfall;

namespace {

TEST(ProfileData, NewProfileHasTheDocumentedDefaults) {
    const ProfileData p;
    EXPECT_EQ(p.highScore, 0);
    EXPECT_EQ(p.consecutiveDaysPlayed, 1);
    EXPECT_TRUE(p.soundActive);
    // The largest value a signed 64-bit integer holds.
    EXPECT_EQ(p.lastDate, 9223372036854775807LL);
    EXPECT_FALSE(p.hideCLUF);
    EXPECT_FALSE(p.tutoData.notMatchingColorTutoProc);
    EXPECT_TRUE(p.achievedIds.empty());
}

TEST(ProfileData, AchievementIdsStayUniqueInOrderAchieved) {
    ProfileData p;
    // The second 5 and the second 2 are ignored and the first ones keep their places, which leaves
    // 5, 2, 9.
    for (int id : {5, 2, 5, 9, 2}) p.AddAchievementId(id);
    EXPECT_EQ(p.achievedIds, (std::vector<std::int32_t>{5, 2, 9}));
    EXPECT_TRUE(p.HasAchievementId(9));
    EXPECT_FALSE(p.HasAchievementId(3));
}

TEST(ProfileData, SkinStatesDefaultToLockedAndOnlyNewOnesCount) {
    ProfileData p;
    p.themeStates = {{1, SKIN_STATE::NEW}, {2, SKIN_STATE::UNLOCKED}, {3, SKIN_STATE::NEW}};
    p.ballStates = {{1, SKIN_STATE::UNLOCKED}, {4, SKIN_STATE::NEW}, {5, SKIN_STATE::LOCKED}};
    EXPECT_EQ(p.GetThemeState(2), SKIN_STATE::UNLOCKED);
    EXPECT_EQ(p.GetThemeState(4), SKIN_STATE::LOCKED);  // stored for balls only
    EXPECT_EQ(p.GetBallState(4), SKIN_STATE::NEW);
    EXPECT_EQ(p.GetBallState(99), SKIN_STATE::LOCKED);
    // Themes 1 and 3 are NEW, and of the balls only 4 is. The skin count is the sum of the two, 3.
    // Ids are counted separately per map, so a ball and a theme may share one.
    EXPECT_EQ(p.GetNewThemesCount(), 2);
    EXPECT_EQ(p.GetNewBallsCount(), 1);
    EXPECT_EQ(p.GetNewSkinsCount(), 3);
}

TEST(ProfileData, BestScoreRisesOnlyWhenStrictlyBeaten) {
    struct Case {
        std::int32_t best, waves;
        bool grows;
        std::int32_t after;
    };
    const Case cases[] = {{0, 0, false, 0},
                          {0, 1, true, 1},
                          {10, 9, false, 10},
                          {10, 10, false, 10},
                          {10, 11, true, 11}};
    for (const Case& c : cases) {
        // A fresh profile for each row keeps one row's raised score out of the next. The equal
        // rows, 0 against 0 and 10 against 10, fix the comparison as strict: the call returns
        // false and the score stays.
        ProfileData p;
        p.highScore = c.best;
        EXPECT_EQ(p.RaiseHighScore(c.waves), c.grows) << c.best << " vs " << c.waves;
        EXPECT_EQ(p.highScore, c.after);
    }
}

}  // namespace
