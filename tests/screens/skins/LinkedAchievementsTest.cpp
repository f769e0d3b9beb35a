// The skins panel over the achievements it links: an item stays locked until its achievement is
// achieved, an announced reward is equipped, and the reward pictures the popups show.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/screens/skins/SkinsFixture.h"

namespace hexfall::testing {
namespace {

using LinkedAchievements = SkinsFixture;

// Fixes the order of one announcement: the registry's listeners, then the linked item, then
// whoever subscribed to the achievement after the scene started.
TEST_F(LinkedAchievements, TheItemUnlocksAfterTheRegistryAnnouncesAndBeforeLateListeners) {
    GamePlayedAchievement& a = Add<GamePlayedAchievement>(7, 1, REWARD::THEME, 1);
    StartScene();
    std::vector<std::string> seen;
    // The item must still be locked here, so code that listens to the registry cannot rely on the
    // unlocked state yet.
    registry->OnAchieved.Subscribe([&](Achievement*) {
        seen.push_back("registry");
        EXPECT_TRUE(ThemeItem(1)->IsLocked());
    });
    a.OnAchieved.Subscribe([&](Achievement*) {
        seen.push_back("late listener");
        EXPECT_FALSE(ThemeItem(1)->IsLocked());  // the item listened before us
    });
    EXPECT_TRUE(ThemeItem(1)->IsLocked());

    PlayGame(2);

    // Comparing the whole list also shows that each listener ran exactly once.
    EXPECT_EQ(seen, (std::vector<std::string>{"registry", "late listener"}));
    // The unlock reaches the saved profile as NEW.
    EXPECT_EQ(SavedProfile().GetThemeState(1), SKIN_STATE::NEW);
}

TEST_F(LinkedAchievements, AnAchievementKeptInTheProfileFreesItsSkinAtStart) {
    ProfileData saved;
    saved.achievedIds = {3};
    // The profile has to be stored before StartScene, since the panel frees the skins at start.
    SaveProfile(saved);
    // No game is played, so the target of 50 is out of reach and only the saved id 3 can unlock
    // Ball 2. Id 4 is the counterexample.
    Add<GamePlayedAchievement>(3, 50, REWARD::BALL, 2);
    Add<GamePlayedAchievement>(4, 50, REWARD::BALL, 1);
    StartScene();
    EXPECT_FALSE(BallItem(2)->IsLocked());
    EXPECT_TRUE(BallItem(1)->IsLocked());
}

TEST_F(LinkedAchievements, AnAnnouncedRewardIsEquippedAndItsPictureIsMadeOnce) {
    auto& theme = Add<GamePlayedAchievement>(1, 1, REWARD::THEME, 2);
    auto& ball = Add<GamePlayedAchievement>(2, 1, REWARD::BALL, 1);
    auto& none = Add<GamePlayedAchievement>(3, 1, REWARD::BALL, -1);
    StartScene();
    PlayGame(2);

    RewardUI* picture = panel->RewardGraphic(theme);
    ASSERT_NE(picture, nullptr);
    // The second call must return the same object and not build another picture.
    EXPECT_EQ(panel->RewardGraphic(theme), picture);
    EXPECT_EQ(picture->SkinName(), "Theme 2");
    // A reward id of -1 has no picture, so callers must expect null.
    EXPECT_EQ(panel->RewardGraphic(none), nullptr);

    theme.Equip();
    ball.Equip();
    // Equipping must show in the panel, in the current selection and in the saved profile. The
    // ball must not disturb the theme equipped before it.
    EXPECT_EQ(panel->EquipedTheme(), ThemeItem(2));
    EXPECT_EQ(panel->EquipedBall(), BallItem(1));
    ASSERT_NE(selection->CurrentTheme(), nullptr);
    EXPECT_EQ(selection->CurrentTheme()->id, 2);
    EXPECT_EQ(selection->CurrentBall()->id, 1);
    EXPECT_EQ(SavedProfile().themeId, 2);
    EXPECT_EQ(SavedProfile().ballId, 1);
}

}  // namespace
}  // namespace hexfall::testing
