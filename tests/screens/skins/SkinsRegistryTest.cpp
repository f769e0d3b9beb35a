// The skins registry's start-up and equip rules, against a real profile file: which theme and
// ball are equipped first and when, what a locked item refuses, how an unlock during play shows.

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "tests/screens/skins/SkinsFixture.h"

namespace hexfall::testing {
namespace {

// Records the changes the selection announces, so tests can tell how often a skin was equipped and
// in which order, not just which one ended up equipped.
class SkinsRegistry : public SkinsFixture {
protected:
    /// Every OnThemeChange: the theme's id, and whether theme 2 was locked at that moment.
    std::vector<std::pair<int, bool>> themeChanges;
    std::vector<int> ballChanges;

    void SetUp() override {
        SkinsFixture::SetUp();
        // Subscribes while the scene is being built, because the first equip is already announced
        // during StartScene(). The selection pointer is read when this runs; in SetUp it is still
        // null.
        extraBuild = [this](engine::Scene&) {
            selection->OnThemeChange.Subscribe([this](const Theme& t) {
                // An item that does not exist yet counts as not locked, so a change raised too
                // early is recorded as false.
                const ThemeUI* two = ThemeItem(2);
                themeChanges.emplace_back(t.id, two && two->IsLocked());
            });
            selection->OnBallChange.Subscribe(
                [this](const Ball& b) { ballChanges.push_back(b.id); });
        };
    }
};

// Achievements 10 and 11 are already achieved, which leaves theme 1 and ball 1 open, while 12 is
// not and locks theme 2. The recorded pair (1, true) therefore shows that the achievements were
// linked to their skins before the saved theme was equipped.
TEST_F(SkinsRegistry, EquipsTheSavedSkinsOnceAtTheEndOfTheFirstFrameAfterTheLinks) {
    ProfileData saved;
    saved.themeId = 1;
    saved.ballId = 1;
    saved.achievedIds = {10, 11};
    SaveProfile(saved);
    Add<GamePlayedAchievement>(10, 5, REWARD::THEME, 1);
    Add<GamePlayedAchievement>(11, 5, REWARD::BALL, 1);
    Add<GamePlayedAchievement>(12, 5, REWARD::THEME, 2);
    StartScene();

    // One change each, raised with theme 2 already locked by its achievement.
    ASSERT_EQ(themeChanges.size(), 1u);
    EXPECT_EQ(themeChanges[0], std::make_pair(1, true));
    EXPECT_EQ(ballChanges, std::vector<int>{1});
    EXPECT_EQ(panel->EquipedTheme(), ThemeItem(1));
    EXPECT_EQ(panel->EquipedBall(), BallItem(1));
    // The equipped theme's ball colors must have reached the grid, in the same order.
    const auto ballColors = ThemeItem(1)->Theme()->BallColors();
    EXPECT_EQ(grid->bubbleColors, std::vector<engine::Color>(ballColors.begin(), ballColors.end()));
    // The panel hides itself until it is shown.
    EXPECT_FALSE(panel->GetGameObject().ActiveSelf());
    EXPECT_TRUE(panel->Started());
}

// The registry holds ids 0 to 2, so 42 matches no theme and no ball. The fallback must also
// replace the stored ids, not just the equipped items.
TEST_F(SkinsRegistry, SavedThemeRemovedFromTheGameFallsBackToTheFirstAndIsSaved) {
    ProfileData saved;
    saved.themeId = 42;
    saved.ballId = 42;
    SaveProfile(saved);
    StartScene();
    EXPECT_EQ(panel->EquipedTheme(), ThemeItem(0));
    EXPECT_EQ(panel->EquipedBall(), BallItem(0));
    EXPECT_EQ(SavedProfile().themeId, 0);
    EXPECT_EQ(SavedProfile().ballId, 0);
}

// Theme 2 exists, but achievement 12 is not among the achieved ids. The single recorded change
// shows that the locked theme was not announced before the fallback to 0.
TEST_F(SkinsRegistry, SavedThemeThatIsLockedNowIsNotEquipped) {
    ProfileData saved;
    saved.themeId = 2;
    SaveProfile(saved);
    Add<GamePlayedAchievement>(12, 5, REWARD::THEME, 2);
    StartScene();
    EXPECT_EQ(panel->EquipedTheme(), ThemeItem(0));
    ASSERT_EQ(themeChanges.size(), 1u);
    EXPECT_EQ(themeChanges[0].first, 0);
    EXPECT_EQ(SavedProfile().themeId, 0);
}

TEST_F(SkinsRegistry, SelectingALockedItemChangesNeitherTheEquippedSkinNorTheProfile) {
    Add<GamePlayedAchievement>(12, 5, REWARD::THEME, 2);
    Add<GamePlayedAchievement>(13, 5, REWARD::BALL, 2);
    StartScene();
    // Taken after the start, which may itself write the profile, so that any later difference
    // comes from the refused selections.
    const ProfileData before = SavedProfile();
    ASSERT_TRUE(ThemeItem(2)->IsLocked());
    ASSERT_TRUE(BallItem(2)->IsLocked());

    panel->SelectTheme(ThemeItem(2));
    panel->SelectBall(BallItem(2));
    // Equipping by id has to respect the lock just as selecting the item does.
    panel->EquipTheme(2);

    EXPECT_EQ(panel->EquipedTheme(), ThemeItem(0));
    EXPECT_EQ(panel->EquipedBall(), BallItem(0));
    // The one change each is the equip at the start.
    EXPECT_EQ(themeChanges.size(), 1u);
    EXPECT_EQ(ballChanges.size(), 1u);
    EXPECT_EQ(profile->Data(), before);
    EXPECT_EQ(SavedProfile(), before);
}

// A score of 3 wins both achievements in one game. Theme 1 is then equipped and ball 1 left alone,
// to show that equipping clears the NEW mark of that skin and no other.
TEST_F(SkinsRegistry, SkinUnlockedDuringPlayIsNewUntilEquipped) {
    Add<ScoreAchievement>(20, 3, REWARD::THEME, 1);
    Add<ScoreAchievement>(21, 3, REWARD::BALL, 1);
    StartScene();
    ASSERT_TRUE(ThemeItem(1)->IsLocked());

    PlayGame(3);

    ThemeUI* theme = ThemeItem(1);
    EXPECT_FALSE(theme->IsLocked());
    EXPECT_EQ(theme->Notification(), NotificationType::NEW);
    EXPECT_EQ(BallItem(1)->Notification(), NotificationType::NEW);
    // A copy of the stored profile, which has to be read again after the selection below.
    ProfileData saved = SavedProfile();
    EXPECT_EQ(saved.GetThemeState(1), SKIN_STATE::NEW);
    EXPECT_EQ(saved.GetBallState(1), SKIN_STATE::NEW);
    EXPECT_EQ(saved.GetNewSkinsCount(), 2);

    panel->SelectTheme(theme);
    EXPECT_EQ(panel->EquipedTheme(), theme);
    EXPECT_EQ(theme->Notification(), NotificationType::EQUIPED);
    EXPECT_EQ(ThemeItem(0)->Notification(), NotificationType::NONE);
    EXPECT_EQ(themeChanges.back().first, 1);
    saved = SavedProfile();
    EXPECT_EQ(saved.themeId, 1);
    EXPECT_EQ(saved.GetThemeState(1), SKIN_STATE::UNLOCKED);
    EXPECT_EQ(saved.GetNewThemesCount(), 0);
    // Of the two new skins counted before, the ball is still waiting to be equipped.
    EXPECT_EQ(saved.GetNewBallsCount(), 1);
}

TEST_F(SkinsRegistry, TotalCounterIsUnlockedOverAllWithoutSpaces) {
    engine::ui::Text* counter = nullptr;
    // Assigning extraBuild replaces the fixture's function, so the old one is kept and called
    // first; otherwise the change subscriptions would be lost.
    auto subscribe = extraBuild;
    extraBuild = [&](engine::Scene& s) {
        subscribe(s);
        counter = &s.CreateObject("Counter").AddComponent<engine::ui::Text>();
        panel->totalSkinText = counter;
    };
    Add<ScoreAchievement>(20, 3, REWARD::THEME, 1);
    // The new function refers to locals of this test by reference, so the scene has to be built
    // before the test returns.
    StartScene();
    // Themes 1 and 2, balls 1 and 2 are locked (an achievement, or no stored state).
    EXPECT_EQ(counter->GetText(), "2/6");
    // The game wins theme 1, so of the six skins three are now open instead of two.
    PlayGame(3);
    panel->UpdateTotalSkins();
    EXPECT_EQ(counter->GetText(), "3/6");
}

// On a fresh profile theme 2 is locked in the panel, yet its clone is not. An unknown id such as 7
// gives null.
TEST_F(SkinsRegistry, ClonesAreFreeStandingAndIgnoreTheSavedState) {
    StartScene();
    ThemeUI* clone = panel->GetThemeUIClone(2);
    ASSERT_NE(clone, nullptr);
    // A clone comes without a parent, and the list size checked at the end shows it does not join
    // the panel's items.
    EXPECT_EQ(clone->GetTransform().Parent(), nullptr);
    EXPECT_FALSE(clone->IsLocked());
    EXPECT_EQ(clone->SkinName(), "Theme 2");
    EXPECT_EQ(panel->GetBallUIClone(2)->SkinName(), "Ball 2");
    EXPECT_EQ(panel->GetThemeUIClone(7), nullptr);
    EXPECT_EQ(panel->GetBallUIClone(7), nullptr);
    EXPECT_EQ(panel->ThemeList().size(), 3u);
}

}  // namespace
}  // namespace hexfall::testing
